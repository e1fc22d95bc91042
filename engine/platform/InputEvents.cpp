/*
 * Passes each input event to the tap and then, by its kind, to Input, the UI, Screen, Engine or
 * Platform. Two tables turn event kinds and keys into the names used in recordings and back. The
 * tap and the replay flag share one static State; Deliver does not look at the flag, so holding
 * back device events during a replay is up to its callers.
 */
#include "engine/platform/InputEvents.h"

#include <array>
#include <cstring>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

struct State {
    InputEvents::Tap tap;
    bool replaying = false;
};

State& S() {
    static State s;
    return s;
}

using K = InputEvent::Kind;
// A kind without a row here is named "?", which the reverse lookup refuses, so a recording
// containing it could not be loaded. Changing a name likewise makes existing recordings
// unreadable.
constexpr std::array<std::pair<K, const char*>, 10> kKindNames{{
    {K::PointerMove, "move"},
    {K::PointerDown, "down"},
    {K::PointerUp, "up"},
    {K::Wheel, "wheel"},
    {K::KeyDown, "keydown"},
    {K::KeyUp, "keyup"},
    {K::Text, "text"},
    {K::Size, "size"},
    {K::Focus, "focus"},
    {K::Quit, "quit"},
}};

constexpr std::array<std::pair<Key, const char*>, 14> kKeyNames{{
    {Key::None, "none"},
    {Key::Escape, "escape"},
    {Key::Enter, "enter"},
    {Key::Backspace, "backspace"},
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Space, "space"},
    {Key::Tab, "tab"},
    {Key::Delete, "delete"},
    {Key::Home, "home"},
    {Key::End, "end"},
    {Key::Char, "char"},
}};

}  // namespace

const char* InputEventKindName(InputEvent::Kind kind) {
    for (const auto& [k, name] : kKindNames)
        if (k == kind) return name;
    return "?";
}

// The match is exact and case-sensitive; kind is written only on success.
bool InputEventKindFromName(const std::string& name, InputEvent::Kind& kind) {
    for (const auto& [k, n] : kKindNames)
        if (name == n) {
            kind = k;
            return true;
        }
    return false;
}

const char* KeyName(Key key) {
    for (const auto& [k, name] : kKeyNames)
        if (k == key) return name;
    return "?";
}

bool KeyFromName(const std::string& name, Key& key) {
    for (const auto& [k, n] : kKeyNames)
        if (name == n) {
            key = k;
            return true;
        }
    return false;
}

void InputEvents::Tell(const InputEvent& e) {
    // Calling an empty std::function throws, hence the test.
    if (S().tap) S().tap(e);
}

void InputEvents::Deliver(const InputEvent& e) {
    // The tap runs before the event takes effect. If a size event is the first thing recorded, the
    // header therefore still holds the old screen size and the event brings the new one.
    Tell(e);
    switch (e.kind) {
        case K::PointerMove:
            Input::OnPointerMove(e.pos);
            break;
        case K::PointerDown:
            Input::OnPointerPress(e.pos);
            break;
        case K::PointerUp:
            Input::OnPointerRelease(e.pos);
            break;
        case K::Wheel:
            UISystem::Get().AddWheel(e.amount);
            break;
        case K::KeyDown:
            Input::OnKey(e.key, e.ch);
            break;
        case K::KeyUp:
            Input::OnKeyUp(e.key, e.ch);
            break;
        case K::Text:
            Input::OnText(e.text);
            break;
        case K::Size:
            Screen::SetSize(e.width, e.height);
            break;
        case K::Focus:
            // Pause is the opposite of focus: losing it sends true.
            Engine::Get().SendApplicationPause(!e.focused);
            break;
        case K::Quit:
            Platform::Quit();
            break;
    }
}

void InputEvents::SetTap(Tap tap) {
    S().tap = std::move(tap);
}

void InputEvents::SetReplaying(bool on) {
    S().replaying = on;
}

bool InputEvents::Replaying() {
    return S().replaying;
}

}  // namespace engine
