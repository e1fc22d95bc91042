#pragma once
// The app loop. Each frame: Input::BeginFrame, backend events, scripted input due next frame,
// Engine::Tick (the UI system takes the pointer first, in its BeginFrame), the still pass (the
// world but what is drawn on top, then the UI: UISystem::Draw), the top pass (the world's objects
// drawn on top, then any extra overlay passes), a screenshot on the last frame, present, then frame
// pacing (real clock only). A frame in which nothing drawn changed (FrameDemand) is neither drawn
// nor presented (see Options::skipUnchangedFrames); while something moves over a still picture the
// still pass comes from a layer (LayerCache).
// Between frames, on a real clock, the loop rests (Backend::WaitForEvent) when nothing is due:
// no change, input, animation or tween, no frame task waiting a frame, no request for the next
// frame. It wakes for an event, a FrameDemand::Wake (a network answer) or the next delayed call
// or timed wait. A virtual clock (headless runs) and a replay never rest.
// It ends after maxFrames frames or when Platform::QuitRequested(); either way every component gets
// a pause and then a quit notification first, so nothing in progress is lost.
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
        // A frame in which nothing drawn changed since the one shown (FrameDemand's counters),
        // with no redraw request from the window, is neither drawn nor presented, whatever its
        // input; the loop still ticks and paces.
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

    static void ClearOverlayPasses();

    // Runs frames until the end, resting between them while nothing is due; returns the process
    // exit code (0, or 1 when the screenshot could not be written).
    int Run();
    // One frame; false when the loop should end after it. A loop driven from outside (a browser's
    // animation frames) calls it once per frame and may skip the call while !FrameDue().
    bool RunFrame();
    // Whether the next frame has something to do; when not, SecondsUntilDue() is how long it may
    // wait for an event (real seconds; infinity when only an event can bring work).
    bool FrameDue() const { return restUntil_ <= 0; }
    double SecondsUntilDue() const { return restUntil_; }
    // Waits (Backend::WaitForEvent) while the next frame is not due; false when it was due at once.
    bool Rest();
    // A loop driven from outside that rested on its own (ran no frame for at most
    // min(SecondsUntilDue(), kLongestRest)) tells whether an event or a wake ended the rest.
    void Rested(bool woken);
    // Rests taken so far.
    int64_t rests() const { return rests_; }
    // The longest rest with nothing due: a worker that changes what the game shows without
    // FrameDemand::Wake is still seen within this time.
    static constexpr double kLongestRest = 2.0;
    int64_t framesRun() const { return frames_; }
    // Frames drawn and presented, and frames skipped because nothing on screen changed.
    int64_t framesPresented() const { return presented_; }
    int64_t framesSkipped() const { return skipped_; }
    // Whether the last drawn frame copied its still part from the layer.
    bool lastFrameFromLayer() const { return layers_.lastFrameFromLayer(); }

  private:
    void Finish();
    Backend& backend_;
    Options options_;
    void DrawStill(RenderDevice& device);
    void DrawTop(RenderDevice& device);
    int64_t frames_ = 0;
    int64_t presented_ = 0, skipped_ = 0, rests_ = 0;
    bool haveShown_ = false;  // a frame is on the screen
    // FrameDemand's counters and the output size when the frame on the screen was drawn.
    uint64_t shownStill_ = 0, shownTop_ = 0;
    int shownWidth_ = 0, shownHeight_ = 0;
    LayerCache layers_;         // the still part of the frame while something moves on top
    double restUntil_ = 0;      // after a frame: real seconds the loop may rest (0: the next frame is due)
    bool restedToDue_ = false;  // the last rest ran until something was due
    double lastFrameStart_ = -1;
    bool screenshotFailed_ = false;
    bool finished_ = false;
    void InjectReplayFrame(int64_t frame);
    bool replayEnded_ = false;
    int replayWidth_ = 0, replayHeight_ = 0;  // the recorded screen size at this point of the replay
};

}  // namespace engine
