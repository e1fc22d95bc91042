#pragma once
// Frame time of the loop. The engine advances it once per frame; game code only reads it (it never
// reads the wall clock). In headless mode the clock is virtual: every frame lasts FixedDelta().
#include <cstdint>

namespace engine {

class Time {
  public:
    static float deltaTime() { return delta_; }  // scaled seconds of the current frame
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static double time() { return time_; }  // scaled seconds since start
    static double unscaledTime() { return unscaledTime_; }
    static int64_t frameCount() { return frame_; }
    static float timeScale() { return scale_; }
    static void SetTimeScale(float s) { scale_ = s < 0 ? 0 : s; }

    // Set by the loop: virtual clock (headless) with a fixed step, or real frame durations.
    static void SetVirtual(bool isVirtual, float fixedDelta = 1.0f / 60.0f);
    static bool IsVirtual() { return virtual_; }
    static float FixedDelta() { return fixedDelta_; }

    // Called by the loop at the start of each frame with the real elapsed seconds (ignored when virtual).
    static void BeginFrame(float realElapsed);
    // The next BeginFrame takes exactly these durations instead (a replay gives each frame the time
    // it had when it was recorded); no clamp, no scale.
    static void SetNextFrameDelta(float unscaledDelta, float delta);
    // Moves the clock on by these seconds between frames, with no frame of its own: a loop that
    // rested until a timer was due makes the timer due without handing the rest to the next
    // frame's delta (a fade starting then would otherwise end in one frame).
    static void SkipAhead(double unscaledSeconds, double seconds);
    // Back to frame 0, time 0 (tests).
    static void Reset();

  private:
    static inline float delta_ = 0, unscaledDelta_ = 0, scale_ = 1, fixedDelta_ = 1.0f / 60.0f;
    static inline double time_ = 0, unscaledTime_ = 0;
    static inline int64_t frame_ = 0;
    static inline bool virtual_ = true;
    static inline bool haveNext_ = false;
    static inline float nextUnscaled_ = 0, nextDelta_ = 0;
};

}  // namespace engine
