/*
 * Keeps one process-wide clock that BeginFrame advances, using durations queued by
 * SetNextFrameDelta once if present, and otherwise the fixed or real step, limited and then
 * scaled.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::SetVirtual(bool isVirtual, float fixedDelta) {
    virtual_ = isVirtual;
    // A step of zero or less falls back to 1/60, so the virtual clock cannot stand still or run
    // backwards.
    fixedDelta_ = fixedDelta > 0 ? fixedDelta : 1.0f / 60.0f;
}

void Time::SetNextFrameDelta(float unscaledDelta, float delta) {
    haveNext_ = true;
    nextUnscaled_ = unscaledDelta;
    nextDelta_ = delta;
}

void Time::BeginFrame(float realElapsed) {
    if (haveNext_) {
        haveNext_ = false;
        unscaledDelta_ = nextUnscaled_;
        delta_ = nextDelta_;
        unscaledTime_ += unscaledDelta_;
        time_ += delta_;
        ++frame_;
        return;
    }
    float raw = virtual_ ? fixedDelta_ : realElapsed;
    // A long stall (debugger, window drag) must not make tiles jump across the table.
    if (raw > 0.1f) raw = 0.1f;
    if (raw < 0) raw = 0;
    unscaledDelta_ = raw;
    // Scaling follows the limit: a 0.5 s stall at scale 2 gives an unscaled 0.1 and a scaled 0.2.
    delta_ = raw * scale_;
    unscaledTime_ += raw;
    time_ += delta_;
    ++frame_;
}

void Time::SkipAhead(double unscaledSeconds, double seconds) {
    if (unscaledSeconds > 0) unscaledTime_ += unscaledSeconds;
    if (seconds > 0) time_ += seconds;
}

// The virtual mode and its fixed step survive a reset.
void Time::Reset() {
    delta_ = unscaledDelta_ = 0;
    time_ = unscaledTime_ = 0;
    frame_ = 0;
    scale_ = 1;
    haveNext_ = false;
}

}  // namespace engine
