#pragma once
// The app loop. Each frame: Input::BeginFrame, backend events, scripted input due next frame,
// Engine::Tick (the UI system takes the pointer first, in its BeginFrame), the world pass, the UI
// pass (UISystem::Draw), any extra overlay passes, a screenshot on the last
// frame, present, then frame pacing (real clock only). A frame that would show what is already on
// the screen is neither drawn nor presented (see Options::skipUnchangedFrames). It ends after maxFrames
// frames or when Platform::QuitRequested(); either way every component gets a pause and then a quit
// notification first, so nothing in progress is lost.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/LayerCache.h"

namespace engine {

class Backend;
class InputRecorder;
class InputRecording;
class RenderDevice;

class Application {
  public:
    struct Options {
        int64_t maxFrames = 0;       // 0: run until quit
        std::string screenshotPath;  // written from the last frame when not empty
        bool virtualClock = false;   // headless: every frame lasts fixedDelta, no pacing
        float fixedDelta = 1.0f / 60.0f;
        // Headless runs draw only the frame that becomes the screenshot (and the one before it,
        // when known: see RunFrame): nobody sees the others, and the software renderer would
        // dominate a long autoplay run.
        bool drawOnlyScreenshot = false;
        // A frame that would put the same pixels on the screen as the one shown (FrameSignature),
        // with no input and no redraw request from the window, is neither drawn nor presented; the
        // loop still ticks and paces.
        bool skipUnchangedFrames = true;
        // Writes the play as it goes (events and frame times), when set.
        InputRecorder* recorder = nullptr;
        // Plays a recording back: each frame takes its recorded events (through Backend::Inject;
        // the device's own are ignored, a quit excepted) and its recorded frame time. The
        // screenshot is then taken of the recording's last frame, where the loop ends, unless
        // keepOpenAfterReplay hands the running game to the device and its own clock from there.
        const InputRecording* replay = nullptr;
        bool keepOpenAfterReplay = false;
    };

    Application(Backend& backend, Options options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Extra passes drawn after the world and the UI, in the order added (debug overlays).
    static void AddOverlayPass(std::function<void(RenderDevice&)> pass);
    static void ClearOverlayPasses();

    // Runs frames until the end; returns the process exit code (0, or 1 when the screenshot
    // could not be written).
    int Run();
    // One frame; false when the loop should end after it.
    bool RunFrame();
    int64_t framesRun() const { return frames_; }
    // True once the replay's last frame has run.
    bool replayEnded() const { return replayEnded_; }
    // Frames drawn and presented, and frames skipped because nothing on screen changed.
    int64_t framesPresented() const { return presented_; }
    int64_t framesSkipped() const { return skipped_; }
    // Draw calls of the last drawn frame that were copied from the layer instead of drawn.
    size_t lastCallsFromLayer() const { return layers_.lastCallsFromLayer(); }

  private:
    void Finish();
    Backend& backend_;
    Options options_;
    void DrawPasses(RenderDevice& device);
    int64_t frames_ = 0;
    int64_t presented_ = 0, skipped_ = 0;
    bool haveShown_ = false;       // a frame is on the screen
    uint64_t shownSignature_ = 0;  // the signature of the frame on the screen
    LayerCache layers_;            // the unchanged first part of recent frames
    double lastFrameStart_ = -1;
    bool screenshotFailed_ = false;
    bool finished_ = false;
    void InjectReplayFrame(int64_t frame);
    bool replayEnded_ = false;
    int replayWidth_ = 0, replayHeight_ = 0;  // the recorded screen size at this point of the replay
};

}  // namespace engine
