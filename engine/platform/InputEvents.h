#pragma once
// The one door by which input reaches the engine. A backend turns each device event into an
// InputEvent and hands it to InputEvents::Deliver (or applies it itself and calls Tell); the
// scripted pointer goes through the same door. Whatever passes is told to the tap first, which is
// how a play is recorded (InputRecorder). During a replay the device's own events are ignored,
// apart from a quit, and the recorded ones come in through Backend::Inject instead.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/Input.h"

namespace engine {

struct InputEvent {
    enum class Kind {
        PointerMove,  // pos
        PointerDown,  // pos
        PointerUp,    // pos
        Wheel,        // amount: notches, positive away from the user
        KeyDown,      // key, ch (Key::Char and Key::Space carry their character)
        KeyUp,        // key, ch
        Text,         // text: UTF-8 typed this frame
        Size,         // width, height: the screen's new size in pixels
        Focus,        // focused: false when the window lost the focus or was minimised
        Quit,         // the window was closed
    };
    Kind kind = Kind::PointerMove;
    Vec2 pos{};  // screen pixels, origin top-left (Input's coordinates)
    float amount = 0;
    Key key = Key::None;
    char32_t ch = 0;
    std::string text;
    int width = 0, height = 0;
    bool focused = true;

    bool operator==(const InputEvent&) const = default;
};

// The short names used in recordings ("move", "down", "keydown", ...) and of keys ("escape", "char").
const char* InputEventKindName(InputEvent::Kind kind);
bool InputEventKindFromName(const std::string& name, InputEvent::Kind& kind);
const char* KeyName(Key key);
bool KeyFromName(const std::string& name, Key& key);

class InputEvents {
  public:
    using Tap = std::function<void(const InputEvent&)>;

    // Tells the tap, then applies the event: pointer, keys and text to Input, the wheel to the UI,
    // focus to the pause notification, a size to Screen, quit to Platform::Quit.
    static void Deliver(const InputEvent& e);
    // Tells the tap only: for a backend that applied the event itself (its window's size, its
    // paused state).
    static void Tell(const InputEvent& e);
    // One listener at a time (the recorder); empty to stop.
    static void SetTap(Tap tap);

    // While a replay feeds the engine: backends drop their device's events except a quit, and
    // nothing reaches out of the machine (Platform::OpenURL opens nothing; the game schedules or
    // cancels no reminder).
    static void SetReplaying(bool on);
    static bool Replaying();
};

}  // namespace engine
