#pragma once
// A reusable wait of a fixed number of seconds of game time. Unlike a fresh seconds awaiter it is
// made once and reset before every use; it counts the frame time of every frame after the one it
// was reset in, so it ends in the same frame as a seconds wait of the same length begun then
// (and, like that wait, never before the next frame).
#include <cstdint>

#include "engine/tasks/FrameTask.h"

namespace okey {

class TimedWait : public engine::WaitObject {
  public:
    explicit TimedWait(float seconds) : seconds(seconds) {}

    // Starts the wait over from the current frame.
    void Reset();
    bool KeepWaiting() override;

    float Seconds() const { return seconds; }

  private:
    float seconds = 0.0f;
    double elapsed = 0.0;
    int64_t resetFrame = 0;
    int64_t lastFrame = 0;
};

}  // namespace okey
