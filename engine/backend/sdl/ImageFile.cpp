// SdlBackend::LoadImageFile over SDL_image, opened at the first call: the game itself reads no
// image file (its tests read screenshots back), so it does not load SDL_image and its codecs.
#include <SDL.h>
#include <dlfcn.h>

#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SurfaceImage.h"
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
    return TakeSurfaceAsImage(s, out);
}

}  // namespace engine
