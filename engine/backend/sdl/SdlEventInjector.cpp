/*
 * Builds synthetic SDL events and puts them on SDL's own queue, so they reach the code that polls
 * it by the same route as real input. Each method starts from a zeroed SDL_Event, fills in the
 * fields for its kind and hands it to Push; fields not set, such as the window id, stay 0.
 */
#include "engine/backend/sdl/SdlEventInjector.h"

#include <SDL.h>

#include <cstring>

namespace engine {
namespace {

// SDL_PushEvent copies the event into the queue, so the callers may pass a local.
void Push(SDL_Event& e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
}

}  // namespace

void SdlEventInjector::MouseButton(bool down, int x, int y, int button) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = 0;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
}

void SdlEventInjector::MouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
}

void SdlEventInjector::Finger(long long fingerId, bool down, float nx, float ny) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    e.tfinger.pressure = down ? 1.0f : 0.0f;
    Push(e);
}

void SdlEventInjector::FingerMove(long long fingerId, float nx, float ny) {
    SDL_Event e{};
    e.type = SDL_FINGERMOTION;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    Push(e);
}

// Queues a press only: no release follows, and the scancode and modifiers stay 0.
void SdlEventInjector::Key(int sdlKeycode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sdlKeycode;
    Push(e);
}

void SdlEventInjector::Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The last byte is left at the zero it was given above, so the text stays terminated even when
    // a longer string is cut to fit.
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    Push(e);
}

void SdlEventInjector::WindowEvent(Window kind, int w, int h) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    switch (kind) {
        case Window::Minimized:
            e.window.event = SDL_WINDOWEVENT_MINIMIZED;
            break;
        case Window::Restored:
            e.window.event = SDL_WINDOWEVENT_RESTORED;
            break;
        case Window::FocusLost:
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            break;
        case Window::FocusGained:
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case Window::Close:
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            break;
        case Window::Resized:
            // SDL sends SIZE_CHANGED for every change of size, also one made by the program;
            // RESIZED would cover outside changes only.
            e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
            break;
    }
    e.window.data1 = w;
    e.window.data2 = h;
    Push(e);
}

void SdlEventInjector::QuitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
}

}  // namespace engine
