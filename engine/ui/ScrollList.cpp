/*
 * Turns each scroll request into a distance in canvas units and lets ScrollBy apply it, the one
 * place that clamps and writes the content's anchoredPosition. Positions are measured afresh from
 * the current frames on each call, so no scroll offset is stored and layout changes are picked up
 * by themselves. The offset used throughout is how far the content's top lies above the viewport's
 * top: 0 at the start of the list, content height minus viewport height at its end.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

ScrollList::~ScrollList() {
    UISystem::Get().Release(this);
}

void ScrollList::OnDisable() {
    UISystem::Get().Release(this);
}

RectTransform* ScrollList::content() const {
    // A content given to the constructor wins; otherwise the first child is looked up on each
    // call, and null comes back when there is no child or it has no RectTransform.
    if (content_) return content_;
    const Transform& t = gameObject()->transform();
    return t.childCount() > 0 ? t.GetChild(0)->gameObject()->GetComponent<RectTransform>() : nullptr;
}

ScrollList::Measure ScrollList::Measured() const {
    Measure m;
    RectTransform* c = content();
    if (!c) return m;
    const Rect view = RectTransform::FrameOf(*gameObject()).CanvasRect();
    const RectTransform::Frame cf = c->ComputeFrame();
    const Rect content = cf.CanvasRect();
    // anchoredPosition lives in the content's parent space: undo the content's own scale.
    const float s = c->gameObject()->transform().localScale();
    const float parentScale = s != 0 ? cf.scale / s : cf.scale;
    m.viewTop = view.y + view.height;
    m.viewHeight = view.height;
    m.contentTop = content.y + content.height;
    m.contentHeight = content.height;
    // With a parent scale of 2, a move of 10 canvas units is 5 units of anchoredPosition.
    m.toAnchored = parentScale != 0 ? 1.0f / parentScale : 1.0f;
    m.ok = true;
    return m;
}

void ScrollList::ScrollBy(float units) {
    const Measure m = Measured();
    if (!m.ok) return;
    const float range = std::max(0.0f, m.contentHeight - m.viewHeight);
    // The content's top stays between the viewport's top and range above it.
    const float offset = m.contentTop - m.viewTop;
    // Content 500 high in a viewport of 300 has range 200: at offset 180 a request for 50 stops at
    // 200. Shorter content has range 0, which pulls it back to the top.
    const float target = std::clamp(offset + units, 0.0f, range);
    RectTransform* c = content();
    Vec2 ap = c->anchoredPosition();
    // Only the difference is added, so the result does not depend on the content's anchors or
    // pivot.
    ap.y += (target - offset) * m.toAnchored;
    c->SetAnchoredPosition(ap);
}

void ScrollList::ScrollToShow(float fromTop, float toTop) {
    const Measure m = Measured();
    if (!m.ok || m.toAnchored == 0) return;
    const float from = fromTop / m.toAnchored, to = toTop / m.toAnchored;  // canvas units
    const float offset = m.contentTop - m.viewTop;
    float target = offset;
    // The bottom edge is handled first and the top edge second, so a band taller than the viewport
    // shows its start. In a view of 100 at offset 0, band 150 to 180 gives 80, while band 50 to
    // 250 gives 150 and then 50.
    if (to - target > m.viewHeight) target = to - m.viewHeight;
    if (from < target) target = from;
    ScrollBy(target - offset);
}

void ScrollList::Clamp() {
    ScrollBy(0);
}

float ScrollList::verticalNormalizedPosition() const {
    const Measure m = Measured();
    const float range = m.ok ? std::max(0.0f, m.contentHeight - m.viewHeight) : 0.0f;
    if (range <= 0) return 1;
    return 1 - std::clamp((m.contentTop - m.viewTop) / range, 0.0f, 1.0f);
}

void ScrollList::SetVerticalNormalizedPosition(float n) {
    const Measure m = Measured();
    if (!m.ok) return;
    const float range = std::max(0.0f, m.contentHeight - m.viewHeight);
    // The normalized position runs against the offset: with range 200, 0.25 wants offset 150.
    const float want = (1 - math::Clamp01(n)) * range;
    ScrollBy(want - (m.contentTop - m.viewTop));
}

void ScrollList::OnDrag(Vec2 screenDelta) {
    const Canvas* canvas = Canvas::Of(gameObject());
    // Pixels are divided by the canvas scale: at factor 2, a drag of 30 pixels scrolls 15 units.
    const float s = canvas ? canvas->ScaleFactor() : 1.0f;
    // Screen y grows downwards: dragging up (negative dy) moves the content up.
    ScrollBy(-screenDelta.y / s);
}

void ScrollList::OnWheel(float notches) {
    ScrollBy(-notches * sensitivity_);
}

}  // namespace engine
