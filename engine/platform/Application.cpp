#include "engine/platform/Application.h"

#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/ScriptedPointer.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

std::vector<std::function<void(RenderDevice&)>>& Passes() {
    static std::vector<std::function<void(RenderDevice&)>> passes;
    return passes;
}

}  // namespace

Application::Application(Backend& backend, Options options)
    : backend_(backend), options_(std::move(options)) {
    Time::SetVirtual(options_.virtualClock, options_.fixedDelta);
    if (options_.replay) {
        // From now on: the first scene is built before the first frame.
        InputEvents::SetReplaying(true);
        replayWidth_ = options_.replay->screenWidth();
        replayHeight_ = options_.replay->screenHeight();
    }
}

Application::~Application() {
    if (options_.replay) InputEvents::SetReplaying(false);
}

void Application::InjectReplayFrame(int64_t frame) {
    const InputRecording::Frame& recorded = options_.replay->frames()[static_cast<size_t>(frame - 1)];
    for (InputEvent e : recorded.events) {
        if (e.kind == InputEvent::Kind::Size) {
            replayWidth_ = e.width;
            replayHeight_ = e.height;
        } else if (e.kind == InputEvent::Kind::Quit && options_.keepOpenAfterReplay) {
            continue;  // the game stays for whoever watches
        } else if (e.kind == InputEvent::Kind::PointerMove || e.kind == InputEvent::Kind::PointerDown ||
                   e.kind == InputEvent::Kind::PointerUp) {
            // A screen of another size (a window that could not take the recorded size) gets the
            // same place relative to it.
            if (Screen::width() != replayWidth_ || Screen::height() != replayHeight_) {
                e.pos.x *= static_cast<float>(Screen::width()) / static_cast<float>(replayWidth_);
                e.pos.y *= static_cast<float>(Screen::height()) / static_cast<float>(replayHeight_);
            }
        }
        backend_.Inject(e);
    }
    Time::SetNextFrameDelta(recorded.unscaledDelta, recorded.delta);
}

void Application::AddOverlayPass(std::function<void(RenderDevice&)> pass) {
    Passes().push_back(std::move(pass));
}

void Application::ClearOverlayPasses() {
    Passes().clear();
}

bool Application::RunFrame() {
    const double start = backend_.Now();
    const double target = 1.0 / Platform::TargetFrameRate();
    const float elapsed = static_cast<float>(lastFrameStart_ < 0 ? target : start - lastFrameStart_);
    lastFrameStart_ = start;

    const int64_t loopFrame = frames_ + 1;  // the frame of this loop about to run, from 1
    const bool replaying =
        options_.replay && loopFrame <= static_cast<int64_t>(options_.replay->frames().size());
    Input::BeginFrame();
    if (options_.recorder) options_.recorder->BeginFrame(loopFrame);
    InputEvents::SetReplaying(replaying);
    backend_.PollEvents();
    if (replaying) InjectReplayFrame(loopFrame);
    // Tick advances the frame counter first, so this frame's scripted events are those of the next number.
    const int64_t frame = Time::frameCount() + 1;
    ScriptedPointer::Deliver(frame);
    Input::DeliverScript(frame);
    Engine::Get().Tick(elapsed);
    ++frames_;
    if (options_.recorder)
        options_.recorder->EndFrame(loopFrame, Time::unscaledDeltaTime(), Time::deltaTime());
    const bool replayLast = replaying && loopFrame == static_cast<int64_t>(options_.replay->frames().size());
    if (replayLast) {
        replayEnded_ = true;
        Log::Info("the replay reached its last frame, {}", loopFrame);
    }

    const bool last = Platform::QuitRequested() ||
                      (options_.maxFrames > 0 && frames_ >= options_.maxFrames) ||
                      (replayLast && !options_.keepOpenAfterReplay);
    // A replay's screenshot is of the recording's last frame, even when the game goes on after it.
    // (or of the last frame run, when --frames ends the replay sooner).
    const bool screenshot =
        !options_.screenshotPath.empty() && (options_.replay ? replayLast || (last && !replayEnded_) : last);
    // The frame before a screenshot known in advance is drawn too: the SDL device keeps scaled
    // copies of pictures drawn on consecutive frames, so a screenshot drawn with no frame before
    // it would differ from the same frame in a window.
    const bool beforeScreenshot = !options_.screenshotPath.empty() && !last &&
                                  ((options_.maxFrames > 0 && frames_ + 1 == options_.maxFrames) ||
                                   (replaying && !replayLast &&
                                    loopFrame + 1 == static_cast<int64_t>(options_.replay->frames().size())));
    const bool draw = !options_.drawOnlyScreenshot || screenshot || beforeScreenshot;
    // Only a frame that is drawn asks for the device (a headless backend then catches up with
    // the screen's size).
    RenderDevice* device = draw ? backend_.Device() : nullptr;
    bool show = true;
    std::optional<FrameSignature> signature;
    if (device && draw && options_.skipUnchangedFrames && !screenshot) {
        // Input and a lost window always draw; otherwise only a frame that differs from the one shown.
        const bool redraw = backend_.TakeRedrawRequest() || Input::AnyEventThisFrame();
        signature.emplace(device->width(), device->height());
        DrawPasses(*signature);
        show = redraw || !haveShown_ || signature->value() != shownSignature_;
        shownSignature_ = signature->value();
        haveShown_ = true;
    } else {
        haveShown_ = false;  // drawn without a signature (or not at all): compare afresh next time
    }
    if (show) {
        if (device && draw && signature) {
            // What stayed the same since the last frames comes from the device's layer.
            layers_.Draw(*device, *signature, [this](RenderDevice& d) { DrawPasses(d); });
        } else if (device && draw) {
            layers_.Reset();
            DrawPasses(*device);
        }
        if (screenshot) {
            // Read back before presenting: the back buffer is undefined afterwards.
            if (backend_.SaveScreenshot(options_.screenshotPath)) {
                Log::Info("screenshot written to {}", options_.screenshotPath);
            } else {
                Log::Error("could not write the screenshot {}", options_.screenshotPath);
                screenshotFailed_ = true;
            }
        }
        backend_.Present();
        ++presented_;
    } else {
        ++skipped_;
    }

    if (!options_.virtualClock) {
        const double spent = backend_.Now() - start;
        if (spent < target) backend_.Sleep(target - spent);
    }
    return !last;
}

void Application::DrawPasses(RenderDevice& device) {
    WorldRenderer::Draw(device);
    UISystem::Get().Draw(device);
    for (auto& pass : Passes()) pass(device);
}

void Application::Finish() {
    if (finished_) return;
    finished_ = true;
    InputEvents::SetReplaying(false);
    // As a phone app is paused before it is killed: the pause saves, the quit notification follows.
    Engine::Get().SendApplicationPause(true);
    Engine::Get().SendApplicationQuit();
}

int Application::Run() {
    while (RunFrame()) {
    }
    Finish();
    return screenshotFailed_ ? 1 : 0;
}

}  // namespace engine
