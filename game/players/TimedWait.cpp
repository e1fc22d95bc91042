#include "game/players/TimedWait.h"

#include "engine/core/Time.h"

namespace okey {

void TimedWait::Reset() {
    elapsed = 0.0;
    resetFrame = lastFrame = engine::Time::frameCount();
}

bool TimedWait::KeepWaiting() {
    const int64_t frame = engine::Time::frameCount();
    // The frame of the reset does not count, and a second poll in one frame adds nothing.
    if (frame != lastFrame) {
        lastFrame = frame;
        // Summed in double, as the game clock is, so the end frame matches a seconds wait.
        elapsed += static_cast<double>(engine::Time::deltaTime());
    }
    return frame == resetFrame || elapsed < static_cast<double>(seconds);
}

}  // namespace okey
