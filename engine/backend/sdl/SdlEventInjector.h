#pragma once
// Queues SDL events as if the window system had sent them, for tests of the event translation that
// must not include SDL headers themselves. Needs an initialised SdlBackend; the events are handled
// by its next PollEvents.
namespace engine {

class SdlEventInjector {
  public:
    enum class Window { Minimized, Restored, FocusLost, FocusGained, Close, Resized };
    static void MouseButton(bool down, int x, int y, int button = 1);
    static void MouseMove(int x, int y);
    // Finger events use coordinates normalised to the window (0..1), as touch screens report them.
    static void Finger(long long fingerId, bool down, float nx, float ny);
    static void FingerMove(long long fingerId, float nx, float ny);
    static void Key(int sdlKeycode);
    static void Text(const char* utf8);
    static void WindowEvent(Window kind, int w = 0, int h = 0);
    static void QuitEvent();
};

}  // namespace engine
