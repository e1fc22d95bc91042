// SdlBackend::LoadImageFile over SDL_image, opened at the first call: the game itself reads no
// image file (its tests read screenshots back), so it does not load SDL_image and its codecs.
#include <SDL.h>
#include <dlfcn.h>

#include <cstring>
#include <string>
#include <utility>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {

bool SdlBackend::LoadImageFile(const std::string& path, Image& out) {
    using Load = SDL_Surface* (*)(const char*);
    static const Load load = []() -> Load {
        void* lib = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            Log::Error("SDL_image is not available ({}); no image file can be read", dlerror());
            return nullptr;
        }
        return reinterpret_cast<Load>(dlsym(lib, "IMG_Load"));
    }();
    if (!load) return false;
    SDL_Surface* s = load(path.c_str());
    if (!s) {
        Log::Error("cannot read image {}: {}", path, SDL_GetError());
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
