/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle rectangles.
 * Value changes go through Set, which cleans the number, stores it, moves the visuals and then
 * notifies. Pointer input takes the opposite way: NormalizedAt turns a screen point into a
 * fraction of the track, and SetNormalizedValue maps that onto the range.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Slider::Slider(double minValue, double maxValue, double value, bool wholeNumbers)
    : min_(minValue), max_(maxValue), value_(value), whole_(wholeNumbers) {
    // Clean reads min_, max_ and whole_, so it can run only once they are initialised; no listener
    // is called here.
    value_ = Clean(value);
}

double Slider::Clean(double v) const {
    // NaN has to be replaced first, because its comparisons are all false and clamp would let it
    // through.
    if (std::isnan(v)) v = min_;
    // The limits are sorted because min_ may be greater than max_, and std::clamp requires them in
    // order.
    const double lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) {
        // Rounded, but never outside the range (with a range like 0.2..0.8 no whole number fits:
        // the nearest one to the range is taken).
        v = std::round(v);
        // Rounding can step over a fractional limit: in 0.4 to 3.6, the value 3.6 rounds to 4 and
        // is brought back to 3.
        if (std::ceil(lo) <= std::floor(hi)) v = std::clamp(v, std::ceil(lo), std::floor(hi));
    }
    return v;
}

void Slider::Set(double v, bool notify) {
    v = Clean(v);
    const bool changed = v != value_;
    value_ = v;
    // Runs even when the value is unchanged, since a new limit still moves the handle: value 5
    // goes from 0.5 to 0.25 when the maximum rises from 10 to 20. It also precedes the callback,
    // so listeners find the visuals up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged_.Invoke(value_);
}

void Slider::SetValue(double v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(double v) {
    Set(v, false);
}

void Slider::SetMinValue(double v) {
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(double v) {
    max_ = v;
    Set(value_, true);
}

double Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: value 2 in 10 to 0 gives 0.8.
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0, 1.0);
}

void Slider::SetNormalizedValue(double n) {
    n = std::isnan(n) ? 0.0 : std::clamp(n, 0.0, 1.0);
    SetValue(min_ + (max_ - min_) * n);
}

void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const auto n = static_cast<float>(normalizedValue());
    const bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    const bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    if (fill_) {
        // Both anchors are read back so that the cross-axis components survive; only the slider's
        // axis is rewritten. At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        Vec2 lo = fill_->anchorMin(), hi = fill_->anchorMax();
        float& a = horizontal ? lo.x : lo.y;
        float& b = horizontal ? hi.x : hi.y;
        a = reverse ? 1 - n : 0;
        b = reverse ? 1 : n;
        fill_->SetAnchors(lo, hi);
    }
    if (handle_) {
        Vec2 lo = handle_->anchorMin(), hi = handle_->anchorMax();
        (horizontal ? lo.x : lo.y) = reverse ? 1 - n : n;
        (horizontal ? hi.x : hi.y) = reverse ? 1 - n : n;
        handle_->SetAnchors(lo, hi);
    }
}

double Slider::NormalizedAt(Vec2 screen) const {
    // The handle's anchors are fractions of its parent, so measuring against that same rectangle
    // puts the handle under the pointer.
    const SceneObject* area =
        handle_ && handle_->gameObject()->parent() ? handle_->gameObject()->parent() : gameObject();
    const Rect r = RectTransform::FrameOf(*area).CanvasRect();
    const Canvas* canvas = Canvas::Of(gameObject());
    const Vec2 p = canvas ? canvas->ScreenToCanvas(screen) : screen;
    const bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    const bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const float len = horizontal ? r.width : r.height;
    // A track without length keeps the current position instead of dividing by zero.
    if (len <= 0) return normalizedValue();
    double n = horizontal ? (p.x - r.x) / len : (p.y - r.y) / len;
    n = std::clamp(n, 0.0, 1.0);
    // On a track starting at x 100 and 200 long, a pointer at 150 gives 0.25, or 0.75 when
    // reversed.
    return reverse ? 1 - n : n;
}

void Slider::OnPointerDown(Vec2 screen) {
    if (IsInteractable()) SetNormalizedValue(NormalizedAt(screen));
}

void Slider::OnDrag(Vec2 screen) {
    if (IsInteractable()) SetNormalizedValue(NormalizedAt(screen));
}

}  // namespace engine
