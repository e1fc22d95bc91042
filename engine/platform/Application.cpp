#include "engine/platform/Application.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/FrameDemand.h"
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
#include "engine/render/RenderDevice.h"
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
    const uint64_t stillAtStart = FrameDemand::stillChanges(), topAtStart = FrameDemand::topChanges();
    if (restedToDue_) {
        // The rest ended when a timer became due: the game clock takes the whole rest, so that
        // it is due now (a long stall is otherwise cut to a tenth of a second), but the frame
        // itself lasts an ordinary frame, so that what the timer starts (a fade, a tween) does
        // not take the rest as its first step.
        const float step = std::min(elapsed, static_cast<float>(target));
        Time::SkipAhead(elapsed - step, static_cast<double>(elapsed - step) * Time::timeScale());
        Time::SetNextFrameDelta(step, step * Time::timeScale());
        restedToDue_ = false;
    }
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
    // What changed is known from what was changed (FrameDemand), not from drawing the frame: a
    // frame whose world and UI are as on the screen, with no request from the window, is neither
    // drawn nor presented, whatever input it had.
    const uint64_t still = FrameDemand::stillChanges(), top = FrameDemand::topChanges();
    const bool windowAsks = backend_.TakeRedrawRequest();
    const bool sized = device && (device->width() != shownWidth_ || device->height() != shownHeight_);
    const bool stillChanged = !haveShown_ || windowAsks || sized || still != shownStill_;
    const bool hasTop = FrameDemand::topObjects() > 0;
    const bool show = !device || !draw || screenshot || !options_.skipUnchangedFrames || !Passes().empty() ||
                      stillChanged || top != shownTop_;
    if (device && draw && show) {
        if (screenshot || !options_.skipUnchangedFrames) {
            layers_.Reset();
            DrawStill(*device);
            DrawTop(*device);
        } else {
            layers_.Draw(
                *device, stillChanged, hasTop, [this](RenderDevice& d) { DrawStill(d); },
                [this](RenderDevice& d) { DrawTop(d); });
        }
        haveShown_ = options_.skipUnchangedFrames;
        shownStill_ = still;
        shownTop_ = top;
        shownWidth_ = device->width();
        shownHeight_ = device->height();
    } else if (!draw || !device) {
        haveShown_ = false;  // not drawn at all: compare afresh next time
        layers_.Reset();
    }
    if (show) {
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
        // When the first frame reached the screen, on the wall clock, so that a script which
        // noted when it started the game can tell how long the game took to show anything.
        if (presented_ == 0 && device && draw)
            Log::Info("first frame presented at {} us of the wall clock",
                      std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count());
        ++presented_;
    } else {
        ++skipped_;
    }

    // Whether the next frame may wait for an event: nothing changed in this one (changes made
    // now are answered next frame), no input, nothing asked for the next frame, no task due now.
    const bool woken = FrameDemand::TakeWake();
    const bool asked = FrameDemand::TakeNextFrame();
    restUntil_ = 0;
    if (!options_.virtualClock && !replaying && !last && !Input::AnyEventThisFrame() && !woken && !asked &&
        FrameDemand::stillChanges() == stillAtStart && FrameDemand::topChanges() == topAtStart &&
        Engine::Get().PendingSceneLoad() < 0) {
        const float scale = Time::timeScale();
        const double due = Engine::Get().Tasks().SecondsUntilDue();
        if (due > 0) restUntil_ = scale > 0 ? due / scale : std::numeric_limits<double>::infinity();
    }

    if (!options_.virtualClock && !last) {  // the last frame ends at once: nothing follows it
        const double spent = backend_.Now() - start;
        if (spent < target) backend_.Sleep(target - spent);
    }
    return !last;
}

void Application::DrawStill(RenderDevice& device) {
    WorldRenderer::Draw(device, WorldRenderer::Part::Still);
    UISystem::Get().Draw(device, UISystem::Part::Still);
}

void Application::DrawTop(RenderDevice& device) {
    WorldRenderer::Draw(device, WorldRenderer::Part::Top);
    UISystem::Get().Draw(device, UISystem::Part::Top);
    for (auto& pass : Passes()) pass(device);
}

bool Application::Rest() {
    if (restUntil_ <= 0) return false;
    // Bounded, so that state a worker changed without waking the loop still shows soon.
    const double wait = std::min(restUntil_, kLongestRest);
    Rested(backend_.WaitForEvent(wait));
    return true;
}

void Application::Rested(bool woken) {
    // Only a rest that ran to a due time hands its length to the game clock; after an event the
    // frame takes the usual, cut delta, so nothing it starts jumps.
    restedToDue_ = !woken && restUntil_ > 0 && restUntil_ <= kLongestRest;
    restUntil_ = 0;
    ++rests_;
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
    while (RunFrame()) Rest();
    Finish();
    return screenshotFailed_ ? 1 : 0;
}

}  // namespace engine
