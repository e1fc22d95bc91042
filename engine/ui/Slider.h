#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider. Values are
// doubles so that whole gold amounts past 2^24 stay exact. The fill rectangle's anchors follow the
// value (it grows from the start side), and the handle's anchors sit at it. The pointer is read
// against the handle's parent rectangle (the slide area) when there is a handle, else against the
// slider's own.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider(double minValue = 0, double maxValue = 1, double value = 0, bool wholeNumbers = false);

    double minValue() const { return min_; }
    void SetMinValue(double v);
    double maxValue() const { return max_; }
    void SetMaxValue(double v);
    bool wholeNumbers() const { return whole_; }
    double value() const { return value_; }
    // Clamps (and rounds with wholeNumbers); onValueChanged is called when the value changes.
    void SetValue(double v);
    void SetValueWithoutNotify(double v);
    double normalizedValue() const;
    void SetNormalizedValue(double n);
    UIEvent<double>& onValueChanged() { return onValueChanged_; }

    Direction direction() const { return direction_; }
    RectTransform* fillRect() const { return fill_; }
    void SetFillRect(RectTransform* r);
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(Vec2 screen) override;
    void OnDrag(Vec2 screen) override;
    bool WantsDrag() const override { return true; }
    void Awake() override { UpdateVisuals(); }

    // The normalized value a screen point stands for.
    double NormalizedAt(Vec2 screen) const;

  private:
    void Set(double v, bool notify);
    double Clean(double v) const;
    void UpdateVisuals();

    double min_, max_, value_;
    bool whole_;
    Direction direction_ = Direction::LeftToRight;
    RectTransform* fill_ = nullptr;
    RectTransform* handle_ = nullptr;
    UIEvent<double> onValueChanged_;
};

}  // namespace engine
