// SdlBackend::LoadImageFile in the browser: SDL_image is linked in.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>
#include <utility>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {

bool SdlBackend::LoadImageFile(const std::string& path, Image& out) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Log::Error("cannot read image {}: {}", path, IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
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
