/*
 * Converts between world, canvas and window coordinates and checks rectangles for layout problems.
 * UiBox and WorldBox bring UI objects and world areas into one form, named boxes in window pixels,
 * and Check compares such boxes with the window and with one another. The functions keep no state.
 */
#include "engine/ui/ScreenLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vec2 ScreenLayout::WorldToCanvas(Vec2 world, const Camera& camera, const Canvas& canvas, int w, int h) {
    // Pixels from the window's centre, then canvas units (y up).
    const Vec2 screen = camera.WorldToScreenPoint({world.x, world.y, 0});
    // At scale 1.5 in a 1920 x 1080 window, screen point (1260, 390) is 300 pixels right of and
    // 150 above the centre, giving (200, 100).
    const float scale = canvas.ScaleFactor(w, h);
    return {(screen.x - static_cast<float>(w) * 0.5f) / scale,
            (static_cast<float>(h) * 0.5f - screen.y) / scale};
}

ScreenLayout::Box ScreenLayout::UiBox(const SceneObject& o) {
    const auto* rt = const_cast<SceneObject&>(o).GetComponent<RectTransform>();
    // An object without a RectTransform yields a default Rect under its name instead of failing.
    return {o.name(), rt ? rt->ScreenRect() : Rect{}};
}

ScreenLayout::Box ScreenLayout::WorldBox(const std::string& name, Vec2 centre, Vec2 size,
                                         const Camera& camera) {
    const Vec2 a = camera.WorldToScreenPoint({centre.x - size.x * 0.5f, centre.y + size.y * 0.5f, 0});
    const Vec2 b = camera.WorldToScreenPoint({centre.x + size.x * 0.5f, centre.y - size.y * 0.5f, 0});
    // Taking minimum and absolute difference keeps the size non-negative whichever way the
    // projected corners are ordered.
    return {name, {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

std::vector<std::string> ScreenLayout::Check(const std::vector<Box>& boxes, int w, int h) {
    // Half a pixel of slack: rectangles that share an edge, or end on the window's edge, are fine.
    constexpr float kSlack = 0.5f;
    std::vector<std::string> problems;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Rect& a = boxes[i].rect;
        if (a.x < -kSlack || a.y < -kSlack || a.x + a.width > static_cast<float>(w) + kSlack ||
            a.y + a.height > static_cast<float>(h) + kSlack)
            problems.push_back(boxes[i].name + " leaves the window");
        // Starting at i + 1 reports each pair once and never compares a box with itself.
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Rect& b = boxes[j].rect;
            // The shared extent on each axis: spans 0..100 and 90..150 give 10, touching ones 0,
            // separate ones a negative value. Boxes overlap only if both axes exceed the slack.
            const float ox = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
            const float oy = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
            if (ox > kSlack && oy > kSlack) problems.push_back(boxes[i].name + " overlaps " + boxes[j].name);
        }
    }
    return problems;
}

}  // namespace engine
