#pragma once
// The layout rules every scene follows, so that one scene reads the same in any landscape window
// from 4:3 to 21:9 and from 800x600 up:
//  - the UI is one Canvas in Fit mode over the 1280x720 reference, and the main camera fits the
//    same 17.78 x 10 world area (Camera's fit width). Then the canvas centre lies over the camera's
//    centre and a world unit is the same number of canvas units in every window: a control that
//    belongs to something in the world anchors at the canvas centre (anchor 0.5, 0.5) and takes
//    its position from WorldToCanvas; it stays beside its piece at every size.
//  - a control that belongs to the window (close, menu, settings) anchors at a corner or edge of
//    the canvas, inset by at least kSafeInset from it.
//  - Check() says which rectangles overlap one another or leave the window; tests run it over a
//    table of window sizes.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Canvas;
class SceneObject;

class ScreenLayout {
  public:
    // Canvas units kept clear along every edge of the window for controls anchored there.
    static constexpr float kSafeInset = 6.0f;

    // The canvas position, measured from the canvas centre (y up), that lies over a world point of
    // the camera in a window of w x h pixels.
    static Vec2 WorldToCanvas(Vec2 world, const Camera& camera, const Canvas& canvas, int w, int h);

    // A named rectangle in window pixels (y down).
    struct Box {
        std::string name;
        Rect rect;
    };
    // The screen rectangle (current window) of a UI object, or of a world box (centre, size).
    static Box UiBox(const SceneObject& o);
    static Box WorldBox(const std::string& name, Vec2 centre, Vec2 size, const Camera& camera);

    // Problems of a layout, one line each: "A overlaps B", "A leaves the window". Rectangles that
    // merely touch do not overlap. Empty when the layout is sound.
    static std::vector<std::string> Check(const std::vector<Box>& boxes, int w, int h);
};

}  // namespace engine
