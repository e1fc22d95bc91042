/*
 * Rasterises filled rectangles, thick lines and rotated image quads pixel by pixel into one CPU
 * image. Each draw call turns its shape into a range of pixels cut to the target and the current
 * clip, works out a colour and alpha per pixel, and passes it to BlendPixel, which mixes it over
 * what is there. Order therefore matters: later calls cover earlier ones, and a clip applies to
 * the draws after it until it is replaced or removed. Clear ignores the clip and overwrites the
 * whole target.
 */
#include "engine/render/ImageRenderDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Rounds to nearest after clamping, so 0.5 becomes 128 and values outside 0 to 1 cannot wrap.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}

struct Sample {
    float r, g, b, a;
};

// Bilinear sample at image pixel coordinates (centre of the top-left pixel at 0.5, 0.5), clamped to
// the source rectangle so neighbouring art on a sheet never bleeds in.
Sample Bilinear(const Image& img, float u, float v, int sx0, int sy0, int sx1, int sy1) {
    // Texel centres lie at half coordinates: u = 2.25 gives fx = 1.75, so texel 1 weighs 0.25 and
    // texel 2 weighs 0.75. Near the left edge fx can be negative, where floor is needed because a
    // plain cast would round towards zero.
    const float fx = u - 0.5f, fy = v - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    auto px = [&](int x, int y) -> const Rgba8& {
        // Needs a source rectangle at least one texel wide and high, otherwise the clamp bounds
        // cross; DrawImage returns early for empty ones.
        return img.at(std::clamp(x, sx0, sx1 - 1), std::clamp(y, sy0, sy1 - 1));
    };
    const Rgba8 *p00 = &px(x0, y0), *p10 = &px(x0 + 1, y0), *p01 = &px(x0, y0 + 1),
                *p11 = &px(x0 + 1, y0 + 1);
    const float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
    // Weight colours by alpha so transparent texels do not darken the edges.
    const float a = (p00->a * w00 + p10->a * w10 + p01->a * w01 + p11->a * w11) / 255.0f;
    // Also keeps the division by a below from dividing by zero.
    if (a <= 0) return {0, 0, 0, 0};
    auto ch = [&](uint8_t Rgba8::*m) {
        // Dividing by a returns to straight alpha. Halfway between opaque white and a transparent
        // texel, a is 0.5 and each channel still comes out as 1, not 0.5.
        return (p00->*m * p00->a * w00 + p10->*m * p10->a * w10 + p01->*m * p01->a * w01 +
                p11->*m * p11->a * w11) /
               (255.0f * 255.0f * a);
    };
    return {ch(&Rgba8::r), ch(&Rgba8::g), ch(&Rgba8::b), a};
}

}  // namespace

ImageRenderDevice::ImageRenderDevice(int width, int height) : target_(width, height, Rgba8{0, 0, 0, 255}) {}

void ImageRenderDevice::Clear(Color c) {
    // The alpha of c is ignored: the target becomes opaque.
    std::fill(target_.pixels().begin(), target_.pixels().end(),
              Rgba8{ToByte(c.r), ToByte(c.g), ToByte(c.b), 255});
    target_.TouchOutput();
}

// Source-over blending with straight alpha. There is no bounds check, so callers must keep x and y
// inside the target.
void ImageRenderDevice::BlendPixel(int x, int y, float r, float g, float b, float a) {
    if (a <= 0) return;
    Rgba8& d = target_.at(x, y);
    const float k = 1.0f - a;
    d.r = ToByte(r * a + d.r / 255.0f * k);
    d.g = ToByte(g * a + d.g / 255.0f * k);
    d.b = ToByte(b * a + d.b / 255.0f * k);
    // An opaque pixel stays opaque: with a = 0.25 this is 0.25 + 0.75 = 1.
    d.a = ToByte(a + d.a / 255.0f * k);
}

void ImageRenderDevice::FillRect(Rect r, Color c) {
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    if (clip_) {
        x0 = std::max(x0, clip_->x);
        y0 = std::max(y0, clip_->y);
        x1 = std::min(x1, clip_->x + clip_->width);
        y1 = std::min(y1, clip_->y + clip_->height);
    }
    // A pixel belongs to the rectangle when its centre does, as in the SDL renderer.
    const int px0 = std::max(0, static_cast<int>(std::ceil(x0 - 0.5f)));
    // The ranges are half-open: x from 1.5 to 3.5 fills pixels 1 and 2, so rectangles sharing an
    // edge never blend the same pixel twice.
    const int py0 = std::max(0, static_cast<int>(std::ceil(y0 - 0.5f)));
    const int px1 = std::min(width(), static_cast<int>(std::ceil(x1 - 0.5f)));
    const int py1 = std::min(height(), static_cast<int>(std::ceil(y1 - 0.5f)));
    for (int y = py0; y < py1; ++y)
        for (int x = px0; x < px1; ++x) BlendPixel(x, y, c.r, c.g, c.b, c.a);
    ++drawCalls_;
}

// Rounds outwards, so the box may hold pixels whose centres lie outside the shape or the clip;
// callers test each centre again. A box wholly outside gives an empty range.
ImageRenderDevice::PixelBox ImageRenderDevice::CoveredPixels(float minX, float minY, float maxX,
                                                             float maxY) const {
    if (clip_) {
        minX = std::max(minX, clip_->x);
        minY = std::max(minY, clip_->y);
        maxX = std::min(maxX, clip_->x + clip_->width);
        maxY = std::min(maxY, clip_->y + clip_->height);
    }
    const int px0 = std::max(0, static_cast<int>(std::floor(minX))),
              py0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int px1 = std::min(width(), static_cast<int>(std::ceil(maxX)));
    const int py1 = std::min(height(), static_cast<int>(std::ceil(maxY)));
    return {px0, py0, px1, py1};
}

void ImageRenderDevice::DrawLine(Vec2 a, Vec2 b, float thickness, Color c) {
    const float half = std::fabs(thickness) * 0.5f;
    if (half <= 0 || c.a <= 0) return;
    // The extra pixel on each side leaves room for the soft edge, which reaches half a pixel
    // beyond the stroke.
    const auto [px0, py0, px1, py1] =
        CoveredPixels(std::min(a.x, b.x) - half - 1, std::min(a.y, b.y) - half - 1,
                      std::max(a.x, b.x) + half + 1, std::max(a.y, b.y) + half + 1);
    const Vec2 d = b - a;
    const float len2 = d.x * d.x + d.y * d.y;
    ++drawCalls_;
    for (int y = py0; y < py1; ++y) {
        for (int x = px0; x < px1; ++x) {
            const Vec2 p{x + 0.5f, y + 0.5f};
            if (clip_ && !clip_->Contains(p)) continue;
            // Distance from the pixel centre to the segment; a capsule around it is the stroke.
            const Vec2 ap = p - a;
            // Clamping t gives the line round ends; a line of zero length keeps t at 0 and draws a
            // dot.
            const float t = len2 > 0 ? math::Clamp01((ap.x * d.x + ap.y * d.y) / len2) : 0.0f;
            const float dist = Vec2::Distance(p, a + d * t);
            // Coverage falls from 1 to 0 across one pixel centred on the outline: at thickness 2
            // it is 1 at distance 0.5, 0.5 at distance 1 and 0 at 1.5.
            const float coverage = math::Clamp01(half + 0.5f - dist);
            if (coverage > 0) BlendPixel(x, y, c.r, c.g, c.b, c.a * coverage);
        }
    }
}

// Copies the rectangle, so the pointer need not outlive the call; null removes the clip.
void ImageRenderDevice::SetClip(const Rect* r) {
    if (r)
        clip_ = *r;
    else
        clip_.reset();
}

void ImageRenderDevice::DrawImage(const Image& image, Rect src, Vec2 center, Vec2 size, float rotationDeg,
                                  Color tint) {
    if (image.empty() || size.x == 0 || size.y == 0) return;
    int sx0 = 0, sy0 = 0, sx1 = image.width(), sy1 = image.height();
    // A source without positive width and height means the whole image. Otherwise it is cut to
    // whole texels within the image, and nothing is drawn if none remain.
    if (src.width > 0 && src.height > 0) {
        sx0 = std::clamp(static_cast<int>(src.x), 0, image.width());
        sy0 = std::clamp(static_cast<int>(src.y), 0, image.height());
        sx1 = std::clamp(static_cast<int>(src.x + src.width), sx0, image.width());
        sy1 = std::clamp(static_cast<int>(src.y + src.height), sy0, image.height());
        if (sx1 == sx0 || sy1 == sy0) return;
    }
    ++drawCalls_;
    const float hw = std::fabs(size.x) * 0.5f, hh = std::fabs(size.y) * 0.5f;
    const float rad = rotationDeg * math::kPi / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    // Screen y points down, so a counter-clockwise turn maps a local offset (u, v) to (u c + v s, -u s + v
    // c).
    const float ex = std::fabs(hw * c) + std::fabs(hh * s), ey = std::fabs(hw * s) + std::fabs(hh * c);
    const auto [px0, py0, px1, py1] =
        CoveredPixels(center.x - ex, center.y - ey, center.x + ex, center.y + ey);
    // Source texels per screen pixel. The divisors are not zero because zero sizes returned above.
    const float scaleU = (sx1 - sx0) / (2 * hw), scaleV = (sy1 - sy0) / (2 * hh);
    for (int y = py0; y < py1; ++y) {
        for (int x = px0; x < px1; ++x) {
            const float dx = x + 0.5f - center.x, dy = y + 0.5f - center.y;
            if (clip_ && !clip_->Contains({x + 0.5f, y + 0.5f})) continue;
            // Back into the quad's own frame (the inverse turn).
            const float lu = dx * c - dy * s, lv = dx * s + dy * c;
            // Half-open like the source range, so unrotated quads that share an edge do not both
            // paint the pixels along it.
            if (lu < -hw || lu >= hw || lv < -hh || lv >= hh) continue;
            const Sample t =
                Bilinear(image, sx0 + (lu + hw) * scaleU, sy0 + (lv + hh) * scaleV, sx0, sy0, sx1, sy1);
            BlendPixel(x, y, t.r * tint.r, t.g * tint.g, t.b * tint.b, t.a * tint.a);
        }
    }
}

}  // namespace engine
