/*
 * Tells top-layer changes from still ones by walking up an object's parents, and wakes a resting
 * loop.
 */
#include "engine/core/FrameDemand.h"

#include "engine/core/SceneObject.h"

namespace engine {

bool FrameDemand::UnderTop(const SceneObject* where) {
    for (const SceneObject* o = where; o; o = o->parent())
        if (o->drawnOnTop()) return true;
    return false;
}

void FrameDemand::Wake() {
    // Stored before the waker is called, so a loop it wakes finds the flag set in TakeWake.
    woken_.store(true, std::memory_order_release);
    if (Waker w = waker_.load(std::memory_order_acquire)) w();
}

}  // namespace engine
