#pragma once
// When the game's window lives on an X server, an error the server reports about it (the window
// destroyed from outside, as `xdotool windowclose` or a crashed window manager does) would reach
// Xlib's default handler, which prints it and ends the process on the spot: threads still running,
// no orderly shutdown. This handler logs the error instead and, when it is about the game's own
// window, asks the game to quit the usual way (a quit event), so the profile and the game in
// progress are closed as on any other quit.
#include <SDL.h>

namespace engine::sdl {

// Installs the handler for the window (no-op where the video driver is not X11).
void InstallX11ErrorHandler(SDL_Window* window);

// Waits for the server's answers to every request sent so far, so its errors reach the handler (SDL
// puts Xlib's default handler back when it closes the display). Call after destroying the window.
void SyncX11();

}  // namespace engine::sdl
