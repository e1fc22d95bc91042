/*
 * Draws a sprite, or a plain colour without one, into a widget's rectangle: DrawGraphic fits the
 * rectangle with DrawRect, then by type stretches the image, cuts it in nine or fills part of it.
 * Bars crop source and target by the same share. A radial fill instead makes a masked copy of the
 * image in two steps, MakeSweepMap for the angles and ApplySweep for the alpha. Both results stay
 * in radial_, so a repaint with nothing changed just draws the copy again.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameDemand.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {

void DrawInto(RenderDevice& d, const Image& img, Rect src, Rect dst, Color c) {
    if (dst.width <= 0 || dst.height <= 0) return;
    d.DrawImage(img, src, dst.Center(), {dst.width, dst.height}, 0, c);
}

// The source of a radial fill without a sprite: a plain white square.
const Image& WhiteSquare() {
    static const Image img(64, 64, Rgba8{255, 255, 255, 255});
    return img;
}

// Degrees counter-clockwise from the right with y up, the same convention as the atan2 in
// MakeSweepMap, whose angles are measured against this one.
float StartAngle(UIImage::FillOrigin o) {
    switch (o) {
        case UIImage::FillOrigin::Right:
            return 0;
        case UIImage::FillOrigin::Top:
            return 90;
        case UIImage::FillOrigin::Left:
            return 180;
        case UIImage::FillOrigin::Bottom:
            return 270;
    }
    return 90;
}

}  // namespace

UIImage::UIImage(SpritePtr sprite, Color color) : Graphic(color, true), sprite_(std::move(sprite)) {}

void UIImage::SetFillAmount(float f) {
    // NaN becomes 0 before the clamp.
    FrameDemand::Set(fillAmount_, math::Clamp01(std::isnan(f) ? 0.0f : f), gameObject());
}

void UIImage::SetSliced(float borderPixels, float unitsPerPixel) {
    FrameDemand::Set(type_, Type::Sliced, gameObject());
    FrameDemand::Set(sliceBorder_, std::max(0.0f, borderPixels), gameObject());
    FrameDemand::Set(sliceUnits_, std::max(0.0f, unitsPerPixel), gameObject());
}

// Keeps the image's proportions by shrinking one side and centring: a 200x100 image in a 100x100
// rectangle at y 0 has aspect 2, so it becomes 100x50 at y 25. A sliced image takes the whole
// rectangle, since its edges and centre stretch anyway.
Rect UIImage::DrawRect(Rect r) const {
    const Image* img = sprite_ && sprite_->image() ? sprite_->image().get() : nullptr;
    if (!preserveAspect_ || !img || img->width() <= 0 || img->height() <= 0 || type_ == Type::Sliced)
        return r;
    const float aspect = static_cast<float>(img->width()) / static_cast<float>(img->height());
    if (r.width / std::max(r.height, 1e-6f) > aspect) {
        const float w = r.height * aspect;
        return {r.x + (r.width - w) / 2, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
}

void UIImage::DrawGraphic(const DrawContext& ctx) const {
    const Color c = EffectiveColor(ctx.alpha);
    if (c.a <= 0) return;
    const Rect r = DrawRect(ctx.pixelRect);
    if (r.width <= 0 || r.height <= 0) return;
    const Image* img =
        sprite_ && sprite_->image() && !sprite_->image()->empty() ? sprite_->image().get() : nullptr;
    switch (type_) {
        case Type::Simple:
            if (img)
                DrawInto(ctx.device, *img, {}, r, c);
            else
                ctx.device.FillRect(r, c);
            return;
        case Type::Sliced:
            if (img)
                DrawSliced(ctx, *img, r, c);
            else
                ctx.device.FillRect(r, c);
            return;
        case Type::Filled:
            DrawFilled(ctx, img, r, c);
            return;
    }
}

void UIImage::DrawSliced(const DrawContext& ctx, const Image& img, Rect r, Color c) const {
    const float iw = static_cast<float>(img.width()), ih = static_cast<float>(img.height());
    // The source border stops at half the image and the drawn one at half the rectangle, so
    // opposite corners do not overlap. A border of 12 at 1 unit per pixel, 2 pixels per unit and
    // widget scale 1 is drawn 24 pixels wide, but 15 in a 30x30 rectangle.
    const float sb = std::min({sliceBorder_, iw / 2, ih / 2});
    float b = sb * sliceUnits_ * ctx.pixelsPerUnit * ctx.widgetScale;
    b = std::min({b, r.width / 2, r.height / 2});
    if (sb <= 0 || b <= 0) {
        DrawInto(ctx.device, img, {}, r, c);
        return;
    }
    // Edges on whole pixels so that the nine parts meet without seams.
    const float xs[4] = {std::round(r.x), std::round(r.x + b), std::round(r.x + r.width - b),
                         std::round(r.x + r.width)};
    const float ys[4] = {std::round(r.y), std::round(r.y + b), std::round(r.y + r.height - b),
                         std::round(r.y + r.height)};
    const float us[4] = {0, sb, iw - sb, iw};
    const float vs[4] = {0, sb, ih - sb, ih};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect dst{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            const Rect src{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            if (src.width <= 0 || src.height <= 0) continue;
            DrawInto(ctx.device, img, src, dst, c);
        }
    }
}

void UIImage::DrawFilled(const DrawContext& ctx, const Image* img, Rect r, Color c) const {
    const float f = fillAmount_;
    if (f <= 0) return;
    if (fillMethod_ == FillMethod::Radial360) {
        // A full circle needs no mask, so the image is drawn directly and the cache is left alone.
        if (f >= 1) {
            if (img)
                DrawInto(ctx.device, *img, {}, r, c);
            else
                ctx.device.FillRect(r, c);
            return;
        }
        const Image& src = img ? *img : WhiteSquare();
        auto& cache = radial_;
        // Angles depend on size, start and direction but not on the amount, so a running timer
        // keeps the map and redoes just the alpha.
        if (cache.map.width != src.width() || cache.map.height != src.height() ||
            cache.map.origin != fillOrigin_ || cache.map.clockwise != fillClockwise_)
            cache.map = MakeSweepMap(src.width(), src.height(), fillOrigin_, fillClockwise_);
        // The amount is compared with that of the last mask made, not of the last draw, so steps
        // too small to count add up until they pass 1/2048 of a turn, about 0.18 degrees. Id and
        // version catch a swapped source and one whose version has moved on.
        if (!cache.image || cache.sourceId != src.id() || cache.sourceVersion != src.version() ||
            std::fabs(cache.amount - f) > 1.0f / 2048.0f || cache.origin != fillOrigin_ ||
            cache.clockwise != fillClockwise_) {
            if (!cache.image) cache.image = std::make_shared<Image>();
            ApplySweep(cache.map, src, f, *cache.image);
            cache.sourceId = src.id();
            cache.sourceVersion = src.version();
            cache.amount = f;
            cache.origin = fillOrigin_;
            cache.clockwise = fillClockwise_;
        }
        DrawInto(ctx.device, *cache.image, {}, r, c);
        return;
    }
    const float iw = img ? static_cast<float>(img->width()) : 0,
                ih = img ? static_cast<float>(img->height()) : 0;
    Rect dst = r, src{0, 0, iw, ih};
    // Screen y grows downwards and so do image rows: "from the bottom" keeps the lower part.
    if (fillMethod_ == FillMethod::Horizontal) {
        // A quarter-full bar from the right, 200 wide with a 64 pixel image, draws source 48 to 64
        // at 150 to 200, so the picture is cropped and not squeezed.
        dst.width = r.width * f;
        src.width = iw * f;
        if (fillOrigin_ == FillOrigin::Right) {
            dst.x = r.x + r.width - dst.width;
            src.x = iw - src.width;
        }
    } else {
        dst.height = r.height * f;
        src.height = ih * f;
        // Any origin other than Top fills from the bottom, including the default Left.
        if (fillOrigin_ != FillOrigin::Top) {
            dst.y = r.y + r.height - dst.height;
            src.y = ih - src.height;
        }
    }
    if (img)
        DrawInto(ctx.device, *img, src, dst, c);
    else
        ctx.device.FillRect(dst, c);
}

UIImage::SweepMap UIImage::MakeSweepMap(int width, int height, FillOrigin origin, bool clockwise) {
    SweepMap m;
    m.width = width;
    m.height = height;
    m.origin = origin;
    m.clockwise = clockwise;
    const size_t n = static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height));
    m.degrees.resize(n);
    m.edge.resize(n);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float start = StartAngle(origin);
    constexpr float kRad = math::kPi / 180.0f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - w / 2;
            const float dy = h / 2 - (static_cast<float>(y) + 0.5f);
            // Angles are taken in the unit square so that a wide image sweeps like a squashed clock.
            const float theta = std::atan2(dy / (h / 2), dx / (w / 2)) / kRad;
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            // With a clockwise sweep from the top, a pixel straight to the right has theta 0 and
            // gets 90 - 0 = 90, so the hand reaches it at a quarter of the turn.
            m.degrees[i] = math::NormalizeDegrees(clockwise ? start - theta : theta - start);
            m.edge[i] = std::sqrt(dx * dx + dy * dy) * kRad;
        }
    }
    return m;
}

// Scales each source alpha by how far the hand has passed the pixel. Where one degree spans one
// pixel, a pixel at 90 degrees has coverage 0 at a sweep of 89.5, a half at 90 and 1 at 90.5.
void UIImage::ApplySweep(const SweepMap& map, const Image& source, float amount, Image& out) {
    if (out.width() != source.width() || out.height() != source.height())
        out = Image(source.width(), source.height());
    const float sweep = math::Clamp01(amount) * 360.0f;
    const auto& in = source.pixels();
    auto& px = out.pixels();
    for (size_t i = 0; i < in.size() && i < map.degrees.size(); ++i) {
        // Soft edge about one pixel wide along the sweeping hand.
        const float coverage = math::Clamp01((sweep - map.degrees[i]) * map.edge[i] + 0.5f);
        px[i] = in[i];
        // Starts from the source alpha and not from the previous mask, so a growing amount brings
        // pixels back; adding 0.5 rounds to nearest.
        px[i].a = static_cast<uint8_t>(static_cast<float>(in[i].a) * coverage + 0.5f);
    }
    out.Touch();
}

Image UIImage::RadialMask(const Image& source, float amount, FillOrigin origin, bool clockwise) {
    Image out(source.width(), source.height());
    ApplySweep(MakeSweepMap(source.width(), source.height(), origin, clockwise), source, amount, out);
    return out;
}

SpritePtr UIImage::RoundedRectSprite() {
    static const SpritePtr sprite = [] {
        // 24 pixels for two corners plus 8 between them, 32 in all, so slicing at the radius
        // leaves a middle to stretch.
        const int size = static_cast<int>(kRoundedRectRadius) * 2 + 8;
        auto img = std::make_shared<Image>(size, size);
        {
            Painter p(*img);
            p.Clear(Color::Clear());
            p.FillRoundedRect({0, 0, static_cast<float>(size), static_cast<float>(size)}, kRoundedRectRadius,
                              Color::White());
        }
        return MakeSprite(img, 100.0f, {0.5f, 0.5f}, "ui-rounded-rect");
    }();
    return sprite;
}

}  // namespace engine
