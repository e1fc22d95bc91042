/*
 * Stores world-space pointer events in one shared queue until their frame comes, then converts
 * them to screen points and passes them to Input. Taps and drags are broken into single press,
 * move and release events when they are queued. Deliver has to run each frame for the queue to
 * drain.
 */
#include "engine/platform/ScriptedPointer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

struct WorldEvent {
    int64_t frame;
    Input::ScriptAction action;
    Vec2 world;
};

std::vector<WorldEvent>& Queue() {
    static std::vector<WorldEvent> q;
    return q;
}

void Add(int64_t frame, Input::ScriptAction action, Vec2 world) {
    Queue().push_back({frame, action, world});
}

}  // namespace

void ScriptedPointer::PressAtWorld(int64_t frame, Vec2 world) {
    Add(frame, Input::ScriptAction::Press, world);
}
void ScriptedPointer::MoveToWorld(int64_t frame, Vec2 world) {
    Add(frame, Input::ScriptAction::Move, world);
}
void ScriptedPointer::ReleaseAtWorld(int64_t frame, Vec2 world) {
    Add(frame, Input::ScriptAction::Release, world);
}

void ScriptedPointer::TapWorld(int64_t frame, Vec2 world) {
    PressAtWorld(frame, world);
    ReleaseAtWorld(frame + 1, world);
}

// With frame 10, four frames and x going from 0 to 8, this presses on 10, moves to 2, 4, 6 and 8
// on frames 11 to 14, and releases on 15. A count below one is treated as one.
void ScriptedPointer::DragWorld(int64_t frame, Vec2 from, Vec2 to, int frames) {
    frames = std::max(frames, 1);
    PressAtWorld(frame, from);
    for (int i = 1; i <= frames; ++i)
        MoveToWorld(frame + i, from + (to - from) * (static_cast<float>(i) / frames));
    ReleaseAtWorld(frame + frames + 1, to);
}

void ScriptedPointer::Deliver(int64_t frame) {
    auto& q = Queue();
    // Keeps queue order; the due events join Input's script for the same frame.
    auto it = q.begin();
    while (it != q.end()) {
        if (it->frame > frame) {
            ++it;
            continue;
        }
        const Camera* cam = Camera::Main();
        if (!cam) {
            Log::Warn("scripted pointer at world ({}, {}) dropped: no camera", it->world.x, it->world.y);
        } else {
            // Passes the current frame rather than the event's own, so an overdue event still
            // plays now.
            Input::Script(frame, it->action, cam->WorldToScreenPoint({it->world.x, it->world.y, 0}));
        }
        // Erased even when no camera was found, so a dropped event is not retried.
        it = q.erase(it);
    }
}

void ScriptedPointer::Clear() {
    Queue().clear();
}

bool ScriptedPointer::Pending() {
    return !Queue().empty();
}

}  // namespace engine
