/*
 * Collects one frame's pointer, key and text events in static state that the game then queries.
 * BeginFrame must run before the frame's events arrive: it drops presses, releases, keys and text,
 * but keeps the pointer position and held_, which last across frames.
 */
#include "engine/platform/Input.h"

#include <algorithm>

#include "engine/platform/InputEvents.h"

namespace engine {

bool Input::GetKeyDown(Key k) {
    return std::any_of(keys_.begin(), keys_.end(), [k](const auto& e) { return e.first == k; });
}

int Input::GetKeyDownCount(Key k) {
    return static_cast<int>(std::count_if(keys_.begin(), keys_.end(), [k](const auto& e) { return e.first == k; }));
}

// Looks at Key::Char entries only, so a space that arrives as Key::Space is not found here.
bool Input::GetCharDown(char32_t c) {
    return std::any_of(keys_.begin(), keys_.end(), [c](const auto& e) { return e.first == Key::Char && e.second == c; });
}

void Input::BeginFrame() {
    down_ = up_ = false;
    overUI_ = false;
    moved_ = false;
    keys_.clear();
    keysUp_.clear();
    typed_.clear();
}

void Input::OnPointerPress(Vec2 p) {
    pos_ = p;
    down_ = true;
    held_ = true;
}

void Input::OnPointerRelease(Vec2 p) {
    pos_ = p;
    up_ = true;
    held_ = false;
}

void Input::OnKey(Key k, char32_t ch) { keys_.emplace_back(k, ch); }

void Input::OnKeyUp(Key k, char32_t ch) { keysUp_.emplace_back(k, ch); }

void Input::Script(int64_t frame, ScriptAction action, Vec2 screen) { script_.push_back({frame, action, screen}); }

void Input::ClearScript() { script_.clear(); }

// Events for earlier frames count as due as well. With events queued for frames 3, 5 and 4, a call
// for frame 4 delivers those of 3 and 4 and leaves 5 in the queue.
void Input::DeliverScript(int64_t frame) {
    // Events stay in the order they were queued; each frame takes those due.
    auto it = script_.begin();
    while (it != script_.end()) {
        if (it->frame > frame) {
            ++it;
            continue;
        }
        // Through the same door as the device's events, so a recording sees scripted input too.
        InputEvent e;
        e.pos = it->screen;
        switch (it->action) {
            case ScriptAction::Press: e.kind = InputEvent::Kind::PointerDown; break;
            case ScriptAction::Move: e.kind = InputEvent::Kind::PointerMove; break;
            case ScriptAction::Release: e.kind = InputEvent::Kind::PointerUp; break;
        }
        InputEvents::Deliver(e);
        it = script_.erase(it);
    }
}

}  // namespace engine
