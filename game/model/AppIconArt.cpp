/*
 * Composes the icon in layers on one master image and scales the result down on request. Paint
 * lays down the cloth and rim, then the back tile, a shadow and the front tile, so the order of
 * the calls decides what covers what. DrawOver blends each tile onto the master, and Reduce
 * averages the finished picture for a smaller size. Nothing is kept between calls: each successful
 * Paint builds a new image.
 */
#include "game/model/AppIconArt.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Painter.h"
#include "game/config/TileConfiguration.h"
#include "game/model/TileThemeArt.h"

namespace okey {

using engine::Color;
using engine::Image;
using engine::ImagePtr;
using engine::Rgba8;

void AppIconArt::DrawOver(Image& dst, const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst.height()) continue;
        for (int sx = 0; sx < src.width(); ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst.width()) continue;
            // A fully clear source pixel is skipped. That keeps the target as it is and also makes
            // sa, and so oa, greater than zero, which the division in mix needs.
            const Rgba8 s = src.at(sx, sy);
            if (s.a == 0) continue;
            Rgba8& d = dst.at(dx, dy);
            const float sa = s.a / 255.0f, da = d.a / 255.0f;
            const float oa = sa + da * (1.0f - sa);
            // Each colour is weighted by its share of the final alpha, because the stored colours
            // are not premultiplied. Over an opaque target oa is 1 and this becomes a plain blend:
            // a source of 200 at alpha 0.2 over 100 gives 40 + 80 = 120.
            auto mix = [&](uint8_t sc, uint8_t dc) {
                const float v = (sc * sa + dc * da * (1.0f - sa)) / oa;
                return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            };
            d = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b),
                 static_cast<uint8_t>(std::clamp(std::lround(oa * 255.0f), 0L, 255L))};
        }
    }
    dst.Touch();
}

ImagePtr AppIconArt::Reduce(const Image& src, int width, int height) {
    if (width <= 0 || height <= 0 || width > src.width() || height > src.height()) return nullptr;
    auto out = std::make_shared<Image>(width, height);
    // The factors may be fractional. From 256 to 48 pixels fx is 5.33, so output column 0 takes
    // source columns 0 to 4 whole and a third of column 5, and column 1 takes the other two
    // thirds.
    const double fx = static_cast<double>(src.width()) / width;
    const double fy = static_cast<double>(src.height()) / height;
    for (int oy = 0; oy < height; ++oy) {
        const double y0 = oy * fy, y1 = y0 + fy;
        for (int ox = 0; ox < width; ++ox) {
            const double x0 = ox * fx, x1 = x0 + fx;
            // Sum of each source pixel's colour weighted by its covered area and its alpha.
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            // The extra test against the source height keeps a y1 that rounds to slightly above
            // the height from reading past the last row; the columns are guarded in the same way.
            for (int sy = static_cast<int>(y0); sy < static_cast<int>(std::ceil(y1)) && sy < src.height();
                 ++sy) {
                const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (int sx = static_cast<int>(x0); sx < static_cast<int>(std::ceil(x1)) && sx < src.width();
                     ++sx) {
                    const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
                    const Rgba8 p = src.at(sx, sy);
                    const double wa = w * p.a;
                    r += p.r * wa;
                    g += p.g * wa;
                    b += p.b * wa;
                    a += wa;
                    area += w;
                }
            }
            Rgba8 px{};
            // Dividing by the summed alpha gives the colour, dividing by the area gives the alpha.
            // An opaque red of 200 averaged with one clear pixel stays 200 and gets alpha 127.5,
            // rounded to 128. With no alpha at all the division is skipped and px keeps its
            // initial value.
            if (a > 0) {
                px.r = static_cast<uint8_t>(std::lround(r / a));
                px.g = static_cast<uint8_t>(std::lround(g / a));
                px.b = static_cast<uint8_t>(std::lround(b / a));
                px.a = static_cast<uint8_t>(std::lround(std::min(255.0, a / area)));
            }
            out->at(ox, oy) = px;
        }
    }
    return out;
}

ImagePtr AppIconArt::Paint(int size) {
    if (size <= 0 || size > kMasterSize) return nullptr;
    constexpr float s = static_cast<float>(kMasterSize);
    auto master = std::make_shared<Image>(kMasterSize, kMasterSize);
    {
        // The table cloth with its gold rim, filling the square like other desktop icons.
        engine::Painter p(*master);
        p.FillRoundedRectGradient({8, 8, s - 16, s - 16}, 44, Color::Rgb(34, 124, 80),
                                  Color::Rgb(18, 86, 54));
        p.StrokeRoundedRect({10, 10, s - 20, s - 20}, 42, 5, Color::Rgb(214, 180, 90));
    }
    const TileConfiguration::TileTheme theme;  // the default deck's colours
    const engine::SpritePtr one = TileThemeArt::PaintFace(theme, 1, TileEColor::Red);
    const engine::SpritePtr joker = TileThemeArt::PaintJoker(theme);
    // The red 1 stands behind, higher; the joker in front overlaps its right edge.
    const int tw = TileThemeArt::kFaceWidth, th = TileThemeArt::kFaceHeight;
    // The back tile ends at x = 140 and the front one starts at x = 116, so they overlap by 24
    // pixels whatever the tile width is. The shifts of 14 up and 14 down put them 28 pixels apart
    // in height.
    const int backX = kMasterSize / 2 - tw + 12, backY = (kMasterSize - th) / 2 - 14;
    const int frontX = kMasterSize / 2 - 12, frontY = (kMasterSize - th) / 2 + 14;
    DrawOver(*master, *one->image(), backX, backY);
    {
        // A soft shadow of the front tile on the back one and on the cloth.
        engine::Painter p(*master);
        p.FillRoundedRect({static_cast<float>(frontX - 5), static_cast<float>(frontY + 2),
                           static_cast<float>(tw), static_cast<float>(th)},
                          14, Color::Rgb(0, 0, 0, 70));
    }
    DrawOver(*master, *joker->image(), frontX, frontY);
    if (size == kMasterSize) return master;
    return Reduce(*master, size, size);
}

}  // namespace okey
