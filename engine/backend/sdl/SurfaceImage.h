#pragma once
// An SDL surface of any format read into an RGBA Image: what the image-file readers (the desktop's
// SDL_image opened on demand, the browser's linked one) do with the surface they loaded.
#include <SDL.h>

#include <cstring>
#include <utility>

#include "engine/render/Image.h"

namespace engine {

// Takes the surface (frees it); false when it cannot be converted.
inline bool TakeSurfaceAsImage(SDL_Surface* loaded, Image& out) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&img.at(0, y),
                    static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out = std::move(img);
    return true;
}

}  // namespace engine
