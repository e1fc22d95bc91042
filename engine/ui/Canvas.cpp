/*
 * Converts between window pixels and the canvas units in which layouts are written. Every
 * conversion goes through ScaleFactor, so the scale mode affects sizes, points and rectangles
 * alike. The canvas also registers itself with the UI system for its whole lifetime and answers
 * where it stands among the canvases above an object.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/FrameDemand.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
uint64_t NextCanvasSerial() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace

Canvas::Canvas(int sortOrder, ScaleMode mode, Vec2 referenceResolution)
    : sortOrder_(sortOrder), mode_(mode), reference_(referenceResolution), serial_(NextCanvasSerial()) {
    // Runs the initial value through the same check as later changes, because ScaleFactor divides
    // by reference_.
    SetReferenceResolution(referenceResolution);
    UISystem::Get().RegisterCanvas(this);
}

Canvas::~Canvas() {
    UISystem::Get().UnregisterCanvas(this);
}

void Canvas::Awake() {
    UISystem::Get().EnsureRegistered();
}

void Canvas::SetReferenceResolution(Vec2 r) {
    // A zero or negative reference would divide by zero; fall back to the design size.
    FrameDemand::Set(reference_, (r.x > 0 && r.y > 0) ? r : Vec2{1280, 720}, gameObject());
}

float Canvas::ScaleFactor(int w, int h) const {
    w = std::max(1, w);
    h = std::max(1, h);
    const float sx = static_cast<float>(w) / reference_.x;
    const float sy = static_cast<float>(h) / reference_.y;
    switch (mode_) {
        case ScaleMode::Fit:
            // The smaller ratio keeps the whole reference visible. For 1280x720 in a 1600x720
            // window the ratios are 1.25 and 1, so the scale is 1 and Size gives 1600x720.
            return std::min(sx, sy);
        case ScaleMode::MatchHeight:
            return sy;
        case ScaleMode::MatchWidth:
            return sx;
        case ScaleMode::ConstantPixelSize:
            return 1.0f;
    }
    return 1.0f;
}

float Canvas::ScaleFactor() const {
    return ScaleFactor(Screen::width(), Screen::height());
}

Vec2 Canvas::Size(int w, int h) const {
    const float s = ScaleFactor(w, h);
    return {static_cast<float>(std::max(1, w)) / s, static_cast<float>(std::max(1, h)) / s};
}

Vec2 Canvas::Size() const {
    return Size(Screen::width(), Screen::height());
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen, int w, int h) const {
    const float s = ScaleFactor(w, h);
    // The y axis flips before scaling: at 1920x1080 and scale 1.5, pixel (960, 270) becomes (640,
    // 540).
    return {screen.x / s, (static_cast<float>(h) - screen.y) / s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    return ScreenToCanvas(screen, Screen::width(), Screen::height());
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas, int w, int h) const {
    const float s = ScaleFactor(w, h);
    return {canvas.x * s, static_cast<float>(h) - canvas.y * s};
}

Rect Canvas::CanvasToScreenRect(Rect c, int w, int h) const {
    const float s = ScaleFactor(w, h);
    // A canvas rect starts at its bottom edge and a pixel rect at its top, so the height is added
    // before the flip. At 1080 pixels and scale 1.5, y 0 with height 50 gives top 1005 and height
    // 75.
    return {c.x * s, static_cast<float>(h) - (c.y + c.height) * s, c.width * s, c.height * s};
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas doesn't find itself; Of starts at the object.
    for (SceneObject* o = gameObject() ? gameObject()->parent() : nullptr; o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::Of(const SceneObject* o) {
    for (; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace engine
