/*
 * Paints anti-aliased shapes and text into an image by working out how much of each pixel is
 * covered. Most shapes hand Cover a signed distance function; Clip limits the pixels it visits,
 * Cover turns distance into coverage, and Blend mixes the colour in by that amount. FillRect
 * computes its coverage from exact overlaps instead, and Text takes it from the alpha of a
 * rendered glyph image. Apart from Clear, which overwrites, everything is blended over earlier
 * paint, so the order of calls shows in the result.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Fonts.h"

namespace engine {
namespace {

struct Bounds {
    int x0, y0, x1, y1;  // half-open pixel range
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Rounds outwards so partly covered pixels are kept, then cuts to the image. A shape wholly
// outside comes out with its start at or past its end, which empty() reports and the pixel loops
// skip.
Bounds Clip(const Image& img, float minX, float minY, float maxX, float maxY) {
    Bounds b{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
             static_cast<int>(std::ceil(maxX)), static_cast<int>(std::ceil(maxY))};
    b.x0 = std::max(b.x0, 0);
    b.y0 = std::max(b.y0, 0);
    b.x1 = std::min(b.x1, img.width());
    b.y1 = std::min(b.y1, img.height());
    return b;
}

// Covers the pixels of a shape given by a signed distance estimate in pixels (negative inside).
// Pixels whose centre lies farther than `band` from the edge are wholly in or out; the others are
// sampled on a 4x4 grid, so edges get 17 levels of coverage.
template <typename Dist, typename Plot>
void Cover(const Bounds& b, float band, Dist dist, Plot plot) {
    for (int py = b.y0; py < b.y1; ++py) {
        for (int px = b.x0; px < b.x1; ++px) {
            const float cx = px + 0.5f, cy = py + 0.5f;
            const float d = dist(cx, cy);
            float coverage;
            if (d <= -band) {
                coverage = 1.0f;
            } else if (d >= band) {
                continue;
            } else {
                int inside = 0;
                // The sample points sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on each
                // axis; 8 of 16 inside gives a coverage of 0.5.
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (dist(px + (sx + 0.5f) * 0.25f, py + (sy + 0.5f) * 0.25f) < 0) ++inside;
                if (inside == 0) continue;
                coverage = inside / 16.0f;
            }
            plot(px, py, coverage);
        }
    }
}

// An exact signed distance keeps every pixel farther than half its diagonal on one side.
constexpr float kExactBand = 0.75f;

// Symmetry folds the point into one quadrant, and q is measured from the centre of that corner's
// arc. For a 10 by 10 rectangle at the origin with radius 2, the point (10, 5) has qx = 2 and qy =
// -3, giving 2 + 0 - 2 = 0, on the edge; the centre gives 0 - 3 - 2 = -5.
float RoundedRectDistance(Rect r, float radius, float x, float y) {
    const float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // A radius above half the shorter side would make the arcs overlap, so 100 on a 40 by 20
    // rectangle becomes 10 and gives a pill shape.
    radius = std::clamp(radius, 0.0f, std::min(hx, hy));
    const float qx = std::fabs(x - (r.x + hx)) - (hx - radius);
    const float qy = std::fabs(y - (r.y + hy)) - (hy - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

Color Mix(Color a, Color b, float t) {
    return {math::Lerp(a.r, b.r, t), math::Lerp(a.g, b.g, t), math::Lerp(a.b, b.b, t),
            math::Lerp(a.a, b.a, t)};
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}

}  // namespace

// Shapes arrive already clipped, but Text passes glyph pixels that may hang over the image's edge,
// so the bounds check has to stay.
void Painter::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= img_.width() || y >= img_.height()) return;
    const float sa = math::Clamp01(c.a * coverage);
    if (sa <= 0) return;
    Rgba8& d = img_.at(x, y);
    if (sa >= 1.0f) {  // fully covered: what the blend below gives, without its divisions
        d = {ToByte(c.r), ToByte(c.g), ToByte(c.b), 255};
        return;
    }
    // oa cannot be zero here because sa is above zero. Half-covered white on an empty pixel has
    // keep 0 and oa 0.5, so the colour stays full white and only the alpha is halved.
    const float da = d.a / 255.0f;
    const float keep = da * (1.0f - sa);
    const float oa = sa + keep;
    // Straight (not premultiplied) alpha: the colour is the weighted mean of source and destination.
    d.r = ToByte((c.r * sa + d.r / 255.0f * keep) / oa);
    d.g = ToByte((c.g * sa + d.g / 255.0f * keep) / oa);
    d.b = ToByte((c.b * sa + d.b / 255.0f * keep) / oa);
    d.a = ToByte(oa);
}

// Replaces the pixels, alpha included, so a transparent colour really empties the image; blending
// it would change nothing.
void Painter::Clear(Color c) {
    const Rgba8 v{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    std::fill(img_.pixels().begin(), img_.pixels().end(), v);
}

void Painter::FillRect(Rect r, Color c) {
    // Axis-aligned: the exact overlap of each pixel with the rectangle is its coverage.
    const Bounds b = Clip(img_, r.x, r.y, r.x + r.width, r.y + r.height);
    if (b.empty()) return;
    for (int py = b.y0; py < b.y1; ++py) {
        // Height of the row's overlap with the rectangle: with a top edge at 2.25, row 2 gets 3 -
        // 2.25 = 0.75. Multiplied by the column's overlap it gives the covered area.
        const float cy = std::min(py + 1.0f, r.y + r.height) - std::max(static_cast<float>(py), r.y);
        for (int px = b.x0; px < b.x1; ++px) {
            const float cx = std::min(px + 1.0f, r.x + r.width) - std::max(static_cast<float>(px), r.x);
            if (cx > 0 && cy > 0) Blend(px, py, c, std::min(cx, 1.0f) * std::min(cy, 1.0f));
        }
    }
}

void Painter::FillRoundedRect(Rect r, float radius, Color c) {
    const Bounds b = Clip(img_, r.x, r.y, r.x + r.width, r.y + r.height);
    Cover(
        b, kExactBand, [&](float x, float y) { return RoundedRectDistance(r, radius, x, y); },
        [&](int x, int y, float cov) { Blend(x, y, c, cov); });
}

void Painter::StrokeRoundedRect(Rect r, float radius, float width, Color c) {
    // The stroke straddles the outline, half its width on each side. Taking the absolute distance
    // minus h turns the filled shape into a ring: with width 2, a point 0.5 outside the outline
    // gives 0.5 - 1 = -0.5 and is painted.
    const float h = width * 0.5f;
    const Bounds b = Clip(img_, r.x - h, r.y - h, r.x + r.width + h, r.y + r.height + h);
    Cover(
        b, kExactBand, [&](float x, float y) { return std::fabs(RoundedRectDistance(r, radius, x, y)) - h; },
        [&](int x, int y, float cov) { Blend(x, y, c, cov); });
}

void Painter::FillRoundedRectGradient(Rect r, float radius, Color top, Color bottom) {
    const Bounds b = Clip(img_, r.x, r.y, r.x + r.width, r.y + r.height);
    Cover(
        b, kExactBand, [&](float x, float y) { return RoundedRectDistance(r, radius, x, y); },
        [&](int x, int y, float cov) {
            // The gradient is taken at the row's centre, so a rectangle 10 high and aligned to
            // whole pixels starts at 0.05 and ends at 0.95.
            const float t = r.height > 0 ? math::Clamp01((y + 0.5f - r.y) / r.height) : 0.0f;
            Blend(x, y, Mix(top, bottom, t), cov);
        });
}

void Painter::FillCircle(Vec2 center, float radius, Color c) {
    const Bounds b = Clip(img_, center.x - radius, center.y - radius, center.x + radius, center.y + radius);
    Cover(
        b, kExactBand,
        [&](float x, float y) {
            return Vec2::Distance({x, y}, center) - radius;
        },
        [&](int x, int y, float cov) { Blend(x, y, c, cov); });
}

void Painter::StrokeCircle(Vec2 center, float radius, float width, Color c) {
    // The bounds must reach the outer rim, not the radius: radius 3 with width 2 paints distances
    // from 2 to 4.
    const float outer = radius + width * 0.5f;
    const Bounds b = Clip(img_, center.x - outer, center.y - outer, center.x + outer, center.y + outer);
    Cover(
        b, kExactBand,
        [&](float x, float y) {
            return std::fabs(Vec2::Distance({x, y}, center) - radius) - width * 0.5f;
        },
        [&](int x, int y, float cov) { Blend(x, y, c, cov); });
}

void Painter::FillEllipse(Vec2 center, Vec2 radii, Color c) {
    if (radii.x <= 0 || radii.y <= 0) return;
    const Bounds b =
        Clip(img_, center.x - radii.x, center.y - radii.y, center.x + radii.x, center.y + radii.y);
    // First-order distance estimate (level-set value over its gradient); it is not exact far from
    // the edge, so the sampled band is wider.
    auto dist = [&](float x, float y) {
        const float u = (x - center.x) / radii.x, v = (y - center.y) / radii.y;
        // k is 1 on the outline, below 1 inside. With both radii 10 and a point 5 from the centre,
        // k is 0.5 and the gradient 0.1, so the estimate is -0.5 / 0.1 = -5, exact for a circle.
        const float k = std::sqrt(u * u + v * v);
        // At the centre the gradient would be 0 / 0; the shorter radius is the true depth there.
        if (k < 1e-6f) return -std::min(radii.x, radii.y);
        const float gx = u / (radii.x * k), gy = v / (radii.y * k);
        return (k - 1.0f) / std::sqrt(gx * gx + gy * gy);
    };
    Cover(b, 2.0f, dist, [&](int x, int y, float cov) { Blend(x, y, c, cov); });
}

void Painter::FillPolygon(const std::vector<Vec2>& points, Color c) {
    if (points.size() < 3) return;
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (Vec2 p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const Bounds b = Clip(img_, minX, minY, maxX, maxY);
    const size_t n = points.size();
    // Distance to the nearest edge, negative inside by the non-zero winding rule (so a concave or
    // self-overlapping outline fills the way a vector editor fills it).
    auto dist = [&](float x, float y) {
        // Kept as a squared distance, so one square root after the loop is enough.
        float best = 1e30f;
        int winding = 0;
        for (size_t i = 0; i < n; ++i) {
            // The modulo joins the last point to the first, so the outline closes without
            // repeating a point.
            const Vec2 a = points[i], e = points[(i + 1) % n] - a;
            const float px = x - a.x, py = y - a.y;
            const float len2 = e.x * e.x + e.y * e.y;
            const float t = len2 > 0 ? math::Clamp01((px * e.x + py * e.y) / len2) : 0.0f;
            const float dx = px - e.x * t, dy = py - e.y * t;
            best = std::min(best, dx * dx + dy * dy);
            const float cross = e.x * py - e.y * px;
            // Counts edges crossing the point's row to its right: one running down the image adds
            // 1, one running up subtracts 1. One end of each edge is inclusive and the other
            // exclusive, so a vertex shared by two edges is not counted twice and a horizontal
            // edge is not counted at all.
            if (a.y <= y) {
                if (a.y + e.y > y && cross > 0) ++winding;
            } else if (a.y + e.y <= y && cross < 0) {
                --winding;
            }
        }
        const float d = std::sqrt(best);
        return winding != 0 ? -d : d;
    };
    Cover(b, kExactBand, dist, [&](int x, int y, float cov) { Blend(x, y, c, cov); });
}

void Painter::Line(Vec2 a, Vec2 b, float width, Color c) {
    const float h = width * 0.5f;
    const Bounds box = Clip(img_, std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h,
                            std::max(a.y, b.y) + h);
    const Vec2 e = b - a;
    const float len2 = e.x * e.x + e.y * e.y;
    // A capsule: the stroke has round ends, so joined segments show no gaps at their corners.
    auto dist = [&](float x, float y) {
        const float px = x - a.x, py = y - a.y;
        // Clamping keeps the nearest point on the segment; when a and b coincide, t is 0 and the
        // stroke is a dot of diameter width.
        const float t = len2 > 0 ? math::Clamp01((px * e.x + py * e.y) / len2) : 0.0f;
        const float dx = px - e.x * t, dy = py - e.y * t;
        return std::sqrt(dx * dx + dy * dy) - h;
    };
    Cover(box, kExactBand, dist, [&](int x, int y, float cov) { Blend(x, y, c, cov); });
}

float Painter::Text(const std::string& utf8, float x, float y, int pixelSize, Color c, TextAlign align,
                    bool bold) {
    if (utf8.empty() || pixelSize <= 0) return 0;
    TextRasterizer& fonts = Fonts::Get();
    const ImagePtr glyphs = fonts.Render(utf8, pixelSize, bold);
    const bool drawn = glyphs && !glyphs->empty();
    // Without a glyph image the measured width is used, so the caller still gets a width although
    // nothing is painted.
    const float w = drawn ? static_cast<float>(glyphs->width()) : fonts.Measure(utf8, pixelSize, bold).x;
    float left = x;
    // For a width of 40 at x = 100, centred text starts at 80 and right-aligned text at 60.
    if (align == TextAlign::Center) left = x - w * 0.5f;
    if (align == TextAlign::Right) left = x - w;
    if (!drawn) return w;
    // Whole-pixel placement keeps the rasteriser's hinting crisp.
    const int ox = static_cast<int>(std::lround(left)), oy = static_cast<int>(std::lround(y));
    const Image& g = *glyphs;
    for (int gy = 0; gy < g.height(); ++gy) {
        for (int gx = 0; gx < g.width(); ++gx) {
            const Rgba8 p = g.at(gx, gy);
            if (p.a == 0) continue;
            // The glyph's own colour is multiplied by c, so white glyph pixels take on c exactly;
            // its alpha serves as the coverage.
            const Color tinted{c.r * p.r / 255.0f, c.g * p.g / 255.0f, c.b * p.b / 255.0f, c.a};
            Blend(ox + gx, oy + gy, tinted, p.a / 255.0f);
        }
    }
    return w;
}

void Painter::TextCentered(const std::string& utf8, Rect r, int pixelSize, Color c, bool bold) {
    const int lineHeight = Fonts::Get().LineHeight(pixelSize, bold);
    Text(utf8, r.x + r.width * 0.5f, r.y + (r.height - lineHeight) * 0.5f, pixelSize, c, TextAlign::Center,
         bold);
}

}  // namespace engine
