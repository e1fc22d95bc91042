#pragma once
// The application icon that desktops show in their menus and docks: two tiles of the default deck
// (a red 1 and the joker, painted by TileThemeArt exactly as on the table) on the green table
// cloth. It is painted once at full size with the tiles at their native resolution, and smaller
// sizes are area-averaged from it, so every size shows the same picture.
#include "engine/render/Image.h"

namespace okey {

class AppIconArt {
  public:
    // The size the icon is painted at; smaller sizes are reduced from it.
    static constexpr int kMasterSize = 256;

    // The icon as a square RGBA image of size x size pixels (1 to kMasterSize); null otherwise.
    static engine::ImagePtr Paint(int size);

    // Helpers the icon is built with, usable for any picture:
    // `src` over `dst` with its top-left corner at (x, y) (straight alpha, clipped to dst).
    static void DrawOver(engine::Image& dst, const engine::Image& src, int x, int y);
    // An area-averaged reduction of `src` to width x height (weights by alpha, so transparent
    // pixels do not darken the edges). Null when a size is not positive or larger than src.
    static engine::ImagePtr Reduce(const engine::Image& src, int width, int height);
};

}  // namespace okey
