/*
 * Works out where UI objects lie from their anchors, offsets, pivots and scales. FrameOf climbs to
 * the root canvas, or to a default frame if there is none, and ChildFrame then builds the frames
 * back down to the object. Nothing is cached, so each query walks the whole chain and sees the
 * current window size and transforms. ScreenRect adds the step from canvas units to window pixels.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/FrameDemand.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// The frame of a canvas object: the whole canvas, canvas units, unscaled. An object tree with no
// canvas at its root lays out on a default canvas (reference 1280x720, fitted).
RectTransform::Frame RootFrame(const Canvas* canvas, int w, int h) {
    Vec2 size;
    if (canvas) {
        size = canvas->Size(w, h);
    } else {
        const float s = std::min(static_cast<float>(w) / 1280.0f, static_cast<float>(h) / 720.0f);
        size = {static_cast<float>(w) / s, static_cast<float>(h) / s};
    }
    return {{0, 0, size.x, size.y}, {0, 0}, 1};
}

}  // namespace

RectTransform& RectTransform::Create(Scene& scene, const std::string& name, SceneObject* parent,
                                     Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta,
                                     Vec2 pivot) {
    SceneObject& o = scene.Create(name, parent);
    return o.AddComponent<RectTransform>(anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot);
}

RectTransform& RectTransform::Of(SceneObject& o) {
    if (auto* rt = o.GetComponent<RectTransform>()) return *rt;
    // An object without a RectTransform gets one that fills its parent: anchors at opposite
    // corners and no size difference.
    return o.AddComponent<RectTransform>(Vec2{0, 0}, Vec2{1, 1}, Vec2{0, 0}, Vec2{0, 0});
}

void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    // Offsets are distances from the anchors to the rect's corners. With pivot 0.5, min (10, 20)
    // and max (-30, -40) give sizeDelta (-40, -60) and position (-10, -10).
    const Vec2 size = offsetMax - offsetMin;
    FrameDemand::Set(sizeDelta_, size, gameObject());
    FrameDemand::Set(anchoredPosition_, offsetMin + Vec2{size.x * pivot_.x, size.y * pivot_.y}, gameObject());
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SetAnchors({0, 0}, {1, 1});
    // Right and top are insets, so they are negated to point back into the parent.
    SetOffsets({left, bottom}, {-right, -top});
}

Rect RectTransform::LocalRectIn(Rect parent) const {
    const Vec2 amin{parent.x + anchorMin_.x * parent.width, parent.y + anchorMin_.y * parent.height};
    const Vec2 amax{parent.x + anchorMax_.x * parent.width, parent.y + anchorMax_.y * parent.height};
    const Vec2 span = amax - amin;
    // sizeDelta_ is added to the anchor span: it is the full size when the anchors coincide, and a
    // difference from the parent's share when they are apart. A 200 wide span with -40 gives 160.
    const Vec2 size = span + sizeDelta_;
    const Vec2 pivotPos = amin + Vec2{span.x * pivot_.x, span.y * pivot_.y} + anchoredPosition_;
    return {pivotPos.x - size.x * pivot_.x, pivotPos.y - size.y * pivot_.y, size.x, size.y};
}

RectTransform::Frame RectTransform::ChildFrame(const Frame& parent, const SceneObject& child) {
    const auto* rt = child.GetComponent<RectTransform>();
    // An object without a RectTransform takes its parent's rect and scales about the centre. The
    // rect stays in the parent's coordinates, not relative to its own corner.
    const Rect r = rt ? rt->LocalRectIn(parent.rect) : parent.rect;
    const Vec2 pivot = rt ? rt->pivot_ : Vec2{0.5f, 0.5f};
    const float s = child.transform().localScale();
    // The child's space is the parent's, scaled by s about the child's pivot.
    const Vec2 p{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
    // The origin shift keeps the pivot in place. With parent origin 0 and scale 1, pivot x 100 and
    // s 0.5, the origin becomes 50, and 50 + 100 * 0.5 is 100 again.
    return {r, parent.origin + p * (parent.scale * (1 - s)), parent.scale * s};
}

RectTransform::Frame RectTransform::FrameOf(const SceneObject& o, int w, int h) {
    // The climb ends at a root canvas, whose own RectTransform and scale are ignored. A nested
    // canvas is laid out like any other child.
    if (auto* c = o.GetComponent<Canvas>(); c && c->isRootCanvas()) return RootFrame(c, w, h);
    if (const SceneObject* p = o.parent()) return ChildFrame(FrameOf(*p, w, h), o);
    return ChildFrame(RootFrame(nullptr, w, h), o);
}

RectTransform::Frame RectTransform::FrameOf(const SceneObject& o) {
    return FrameOf(o, Screen::width(), Screen::height());
}

RectTransform::Frame RectTransform::ComputeFrame() const {
    return FrameOf(*gameObject());
}

Rect RectTransform::CanvasRect() const {
    return ComputeFrame().CanvasRect();
}

Rect RectTransform::ScreenRect() const {
    const Rect c = CanvasRect();
    const int w = Screen::width(), h = Screen::height();
    if (const Canvas* canvas = Canvas::Of(gameObject())) return canvas->CanvasToScreenRect(c, w, h);
    // Must match the scale in RootFrame's branch without a canvas, or pixels and layout would
    // disagree.
    const float s = std::min(static_cast<float>(w) / 1280.0f, static_cast<float>(h) / 720.0f);
    return {c.x * s, static_cast<float>(h) - (c.y + c.height) * s, c.width * s, c.height * s};
}

Vec2 RectTransform::size() const {
    const Frame f = ComputeFrame();
    // The size before widget scaling; CanvasRect and ScreenRect include the scale.
    return {f.rect.width, f.rect.height};
}

Vec2 RectTransform::PivotCanvasPoint() const {
    const Frame f = ComputeFrame();
    return f.ToCanvas({f.rect.x + f.rect.width * pivot_.x, f.rect.y + f.rect.height * pivot_.y});
}

// Inverts the pivot step of LocalRectIn: returns the anchoredPosition that puts the pivot on the
// given point, and changes nothing itself. The object's own scale plays no part, since the pivot
// doesn't move under it. In an unscaled 200x100 parent at the origin with both anchors at the
// centre, point (150, 50) gives (50, 0).
Vec2 RectTransform::AnchoredPositionForCanvasPoint(Vec2 canvasPoint) const {
    const SceneObject* p = gameObject()->parent();
    const Frame parent =
        p ? FrameOf(*p) : RootFrame(Canvas::Of(gameObject()), Screen::width(), Screen::height());
    const Vec2 q = parent.ToLocal(canvasPoint);
    const Rect pr = parent.rect;
    const Vec2 amin{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
    const Vec2 amax{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
    const Vec2 span = amax - amin;
    return q - (amin + Vec2{span.x * pivot_.x, span.y * pivot_.y});
}

}  // namespace engine
