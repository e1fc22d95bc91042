#pragma once
// Scripted pointer gestures for tests and demos, at screen pixels or at world points. World
// points are turned into screen points with Camera::Main() when the event is delivered (so a
// script can aim at a scene that is not loaded yet), then go through Input's scripted path, the
// same one the mouse takes. The app loop calls Deliver before Input::DeliverScript.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/platform/Input.h"

namespace engine {

class ScriptedPointer {
  public:
    static void MoveTo(int64_t frame, Vec2 screen) {
        Input::Script(frame, Input::ScriptAction::Move, screen);
    }
    static void PressAtWorld(int64_t frame, Vec2 world);
    static void MoveToWorld(int64_t frame, Vec2 world);
    static void ReleaseAtWorld(int64_t frame, Vec2 world);
    // Press on `frame`, release on the next frame, at a world point.
    static void TapWorld(int64_t frame, Vec2 world);
    // Press at `from` on `frame`, move in straight steps over `frames` frames, release at `to`.
    static void DragWorld(int64_t frame, Vec2 from, Vec2 to, int frames);

    // Hands the world events due by `frame` to Input's script, converted with the main camera.
    static void Deliver(int64_t frame);
    static void Clear();
    static bool Pending();
};

}  // namespace engine
