#pragma once
// A vertical list whose content is taller than its viewport (this object's rectangle). Dragging
// the pointer or turning the wheel over it scrolls the content (the content's anchoredPosition.y);
// the content never scrolls past its ends, and a content shorter than the viewport stays at the
// top. Everything below the list is clipped to the viewport when drawn and hit-tested.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class ScrollList : public Component {
  public:
    explicit ScrollList(RectTransform* content = nullptr) : content_(content) {}
    ~ScrollList() override;

    // The scrolled rectangle; by default the first child's RectTransform.
    RectTransform* content() const;
    // Canvas units per wheel notch.
    void SetScrollSensitivity(float s) { sensitivity_ = s; }

    // Moves the content up by canvas units (positive shows what is further down), within its ends.
    void ScrollBy(float canvasUnits);
    // Scrolls as little as needed so that the band [fromTop, toTop] of the content (measured down
    // from the content's top, in the content's own layout units) is in view.
    void ScrollToShow(float fromTop, float toTop);
    // 1 at the top, 0 at the bottom (1 when the content fits).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float n);

    // From the UI system: a drag by a screen-pixel delta, and wheel notches (positive = up).
    void OnDrag(Vec2 screenDelta);
    void OnWheel(float notches);
    // Keeps the content within its ends (after its size changed).
    void Clamp();

    void Update() override { Clamp(); }
    void OnDisable() override;

  private:
    struct Measure {
        float viewTop = 0, viewHeight = 0, contentTop = 0, contentHeight = 0;
        float toAnchored = 1;  // anchoredPosition units per canvas unit
        bool ok = false;
    };
    Measure Measured() const;

    RectTransform* content_;
    float sensitivity_ = 50;
};

}  // namespace engine
