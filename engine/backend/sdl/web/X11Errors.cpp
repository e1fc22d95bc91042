// The browser has no X server: nothing to install, nothing to wait for.
#include "engine/backend/sdl/X11Errors.h"

namespace engine::sdl {

void InstallX11ErrorHandler(SDL_Window*) {}

void SyncX11() {}

}  // namespace engine::sdl
