#pragma once
// A UI line through points: a chart's curve, an axis or a tick. The points are fractions of the
// RectTransform's rectangle (x from its left edge to its right, y from its bottom edge up), so
// the line stretches with its rectangle in every window; the stroke is `thickness` canvas units
// across with round ends and joints. Drawn with RenderDevice::DrawLine in the graphic's colour. It
// does not stop the pointer.
#include <vector>

#include "engine/core/FrameDemand.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UIPolyline : public Graphic {
  public:
    explicit UIPolyline(std::vector<Vec2> points = {}, float thickness = 2.0f, Color color = Color::White());

    // Fractions of the rectangle, (0, 0) its bottom-left corner, (1, 1) its top-right.
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points) { FrameDemand::Set(points_, std::move(points), gameObject()); }
    float thickness() const { return thickness_; }

    // Where the points lie in a pixel rectangle (window pixels, y down).
    std::vector<Vec2> PixelPoints(Rect pixelRect) const;
    void DrawGraphic(const DrawContext& ctx) const override;

  private:
    std::vector<Vec2> points_;
    float thickness_;
};

}  // namespace engine
