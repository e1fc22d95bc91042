// SdlBackend::LoadImageFile in the browser: SDL_image is linked in.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SurfaceImage.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {

// TakeSurfaceAsImage frees the loaded surface even when the conversion fails, so nothing is freed
// here. On either failure out keeps what it held before.
bool SdlBackend::LoadImageFile(const std::string& path, Image& out) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Log::Error("cannot read image {}: {}", path, IMG_GetError());
        return false;
    }
    return TakeSurfaceAsImage(s, out);
}

}  // namespace engine
