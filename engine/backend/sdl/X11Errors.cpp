#include "engine/backend/sdl/X11Errors.h"

#include <atomic>
#include <cstring>

#include "engine/core/Log.h"

#if defined(OKEY_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace engine::sdl {

namespace {

// The X id of the game's window (0 until installed), and whether the quit was asked for already.
std::atomic<unsigned long> gameWindow{0};
std::atomic<void*> gameDisplay{nullptr};
std::atomic<bool> quitAsked{false};
std::atomic<int> logged{0};
// Error codes of the core protocol that say a resource is gone (BadWindow, BadDrawable).
constexpr unsigned char kBadWindow = 3;
constexpr unsigned char kBadDrawable = 9;
// A vanished window makes every later call on it fail: the first few are enough in the log.
constexpr int kMaxLogged = 5;

// What the handler does with one error: true when it asks the game to quit.
bool HandleX11Error(unsigned long resource, unsigned char errorCode) {
    const bool ours = resource != 0 && resource == gameWindow.load();
    const bool gone = errorCode == kBadWindow || errorCode == kBadDrawable;
    if (ours && gone) {
        if (quitAsked.exchange(true)) return false;  // every later call on the window fails too
        Log::Warn("the game's window was closed from outside (display error {}); the game quits",
                  static_cast<int>(errorCode));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return true;
    }
    if (logged.fetch_add(1) < kMaxLogged)
        Log::Warn("the display reported error {} on resource {:#x}; ignored", static_cast<int>(errorCode),
                  resource);
    return false;
}

}  // namespace

#if defined(OKEY_HAVE_X11)
namespace {
int OnXError(Display*, XErrorEvent* error) {
    if (error) HandleX11Error(error->resourceid, error->error_code);
    return 0;
}
}  // namespace

void InstallX11ErrorHandler(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gameWindow = static_cast<unsigned long>(info.info.x11.window);
    gameDisplay = info.info.x11.display;
    quitAsked = false;
    XSetErrorHandler(OnXError);
}
void SyncX11() {
    if (auto* display = static_cast<Display*>(gameDisplay.exchange(nullptr))) XSync(display, False);
}
#else
void InstallX11ErrorHandler(SDL_Window*) {}
void SyncX11() {}
#endif

}  // namespace engine::sdl
