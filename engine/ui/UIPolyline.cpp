/*
 * Maps a line's fractional points into its pixel rectangle and strokes each neighbouring pair as a
 * separate segment.
 */
#include "engine/ui/UIPolyline.h"

#include <utility>

#include "engine/render/RenderDevice.h"

namespace engine {

UIPolyline::UIPolyline(std::vector<Vec2> points, float thickness, Color color)
    : Graphic(color, false), points_(std::move(points)), thickness_(thickness) {}

std::vector<Vec2> UIPolyline::PixelPoints(Rect r) const {
    std::vector<Vec2> out;
    out.reserve(points_.size());
    // Fractions count y upwards and pixels downwards, hence the flip: in a rectangle at y 100 and
    // 50 high, p.y = 0.2 lands at 140.
    for (const Vec2 p : points_) out.push_back({r.x + p.x * r.width, r.y + (1.0f - p.y) * r.height});
    return out;
}

void UIPolyline::DrawGraphic(const DrawContext& ctx) const {
    const Color c = EffectiveColor(ctx.alpha);
    const float width = thickness_ * ctx.pixelsPerUnit * ctx.widgetScale;
    if (c.a <= 0 || width <= 0 || points_.empty()) return;
    const std::vector<Vec2> px = PixelPoints(ctx.pixelRect);
    if (px.size() == 1) {
        ctx.device.DrawLine(px[0], px[0], width, c);  // a single point is a dot
        return;
    }
    for (size_t i = 1; i < px.size(); ++i) ctx.device.DrawLine(px[i - 1], px[i], width, c);
}

}  // namespace engine
