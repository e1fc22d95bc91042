#pragma once
// The layout rectangle of a UI object, computed from its parent's rectangle (the canvas at the
// root). In canvas units, y up. Anchors are fractions of the parent's rectangle ((0,0) its
// bottom-left, (1,1) its top-right); with both anchors equal the widget has a fixed size
// (sizeDelta) at anchoredPosition from the anchor point; with anchors apart it stretches and
// sizeDelta is how much larger than the anchored area it is. The pivot (fractions of the widget's
// own rectangle) is the point anchoredPosition places, and the point the widget scales about.
// The widget's scale is its scene object's transform localScale; it scales its children too.
// A UI object without a RectTransform fills its parent.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

class RectTransform : public Component {
  public:
    // A rectangle in an object's own layout space and the map from that space to canvas units:
    // canvas = origin + p * scale. (Its own space is its parent's, scaled about the pivot.)
    struct Frame {
        Rect rect;
        Vec2 origin{0, 0};
        float scale = 1;
        Vec2 ToCanvas(Vec2 p) const { return origin + p * scale; }
        Vec2 ToLocal(Vec2 canvas) const { return scale != 0 ? (canvas - origin) / scale : Vec2{}; }
        Rect CanvasRect() const {
            const Vec2 o = ToCanvas({rect.x, rect.y});
            return {o.x, o.y, rect.width * scale, rect.height * scale};
        }
    };

    RectTransform() = default;
    RectTransform(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta,
                  Vec2 pivot = {0.5f, 0.5f})
        : anchorMin_(anchorMin),
          anchorMax_(anchorMax),
          pivot_(pivot),
          anchoredPosition_(anchoredPosition),
          sizeDelta_(sizeDelta) {}

    // Creates a UI object with a RectTransform under parent (a canvas object or another UI object).
    static RectTransform& Create(Scene& scene, const std::string& name, SceneObject* parent,
                                 Vec2 anchorMin = {0.5f, 0.5f}, Vec2 anchorMax = {0.5f, 0.5f},
                                 Vec2 anchoredPosition = {}, Vec2 sizeDelta = {100, 100},
                                 Vec2 pivot = {0.5f, 0.5f});
    // The RectTransform of an object, added (filling the parent) when it has none.
    static RectTransform& Of(SceneObject& o);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchors(Vec2 min, Vec2 max) {
        FrameDemand::Set(anchorMin_, min, gameObject());
        FrameDemand::Set(anchorMax_, max, gameObject());
    }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 v) { FrameDemand::Set(anchoredPosition_, v, gameObject()); }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v) { FrameDemand::Set(sizeDelta_, v, gameObject()); }
    // Offsets of the rectangle's corners from the anchor corners (bottom-left and top-right).
    Vec2 offsetMin() const {
        return anchoredPosition_ - Vec2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
    }
    Vec2 offsetMax() const {
        return anchoredPosition_ + Vec2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
    }
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    // Anchors at the parent's corners with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // This rectangle inside a parent rectangle (both in the parent's layout space).
    Rect LocalRectIn(Rect parent) const;
    // The frame of a child object inside its parent's frame (a child without RectTransform fills it).
    static Frame ChildFrame(const Frame& parent, const SceneObject& child);
    // The frame of an object, walking up to its canvas, for a window of w x h (default: Screen).
    static Frame FrameOf(const SceneObject& o, int w, int h);
    static Frame FrameOf(const SceneObject& o);

    Frame ComputeFrame() const;
    Rect CanvasRect() const;  // canvas units, y up
    Rect ScreenRect() const;  // window pixels, y down
    Vec2 size() const;        // in its own layout units (before scaling)
    // The canvas point where the pivot currently is.
    Vec2 PivotCanvasPoint() const;
    // The anchoredPosition that would put the pivot on a canvas point (for moving a widget onto
    // another one's position).
    Vec2 AnchoredPositionForCanvasPoint(Vec2 canvasPoint) const;

  private:
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
