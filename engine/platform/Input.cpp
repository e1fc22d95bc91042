#include "engine/platform/Input.h"

#include <algorithm>

namespace engine {

bool Input::GetKeyDown(Key k) {
    return std::any_of(keys_.begin(), keys_.end(), [k](const auto& e) { return e.first == k; });
}

bool Input::GetCharDown(char32_t c) {
    return std::any_of(keys_.begin(), keys_.end(), [c](const auto& e) { return e.first == Key::Char && e.second == c; });
}

void Input::BeginFrame() {
    down_ = up_ = false;
    overUI_ = false;
    moved_ = false;
    keys_.clear();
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

void Input::Script(int64_t frame, ScriptAction action, Vec2 screen) { script_.push_back({frame, action, screen}); }

void Input::ClearScript() { script_.clear(); }

void Input::DeliverScript(int64_t frame) {
    // Events stay in the order they were queued; each frame takes those due.
    auto it = script_.begin();
    while (it != script_.end()) {
        if (it->frame > frame) {
            ++it;
            continue;
        }
        switch (it->action) {
            case ScriptAction::Press: OnPointerPress(it->screen); break;
            case ScriptAction::Move: OnPointerMove(it->screen); break;
            case ScriptAction::Release: OnPointerRelease(it->screen); break;
        }
        it = script_.erase(it);
    }
}

}  // namespace engine
