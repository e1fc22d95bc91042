#pragma once
// The pointer (mouse and touch are one pointer), keys and typed text, sampled once per frame by
// the backend. A scripted pointer feeds the same path for tests: it queues press / move / release
// events at screen points for given frames, and they are delivered as if the mouse had done them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key { None, Escape, Enter, Backspace, Left, Right, Up, Down, Space, Tab, Delete, Home, End, Char };

class Input {
public:
    // Pointer state of the current frame.
    static Vec2 pointerPosition() { return pos_; }            // screen pixels, origin top-left
    static bool GetPointerDown() { return down_; }             // pressed this frame
    static bool GetPointer() { return held_; }                 // held
    static bool GetPointerUp() { return up_; }                 // released this frame
    // Set by the UI when a widget took this frame's press/release (the world must ignore it).
    static bool PointerOverUI() { return overUI_; }
    static void SetPointerOverUI(bool v) { overUI_ = v; }

    static bool GetKeyDown(Key k);
    // How many times the key went down this frame: presses that arrive between two frames (a
    // quick double tap, or key repeat on a slow frame) are each counted.
    static int GetKeyDownCount(Key k);
    static bool GetCharDown(char32_t c);  // a printable key pressed this frame (lower case)
    static const std::string& TypedText() { return typed_; }  // UTF-8 text typed this frame

    // Backend side: events of the frame, then EndSampling before the next frame's events.
    static void BeginFrame();  // clears per-frame flags
    // Any pointer movement, press, release, key or typed text this frame.
    static bool AnyEventThisFrame() {
        return moved_ || down_ || up_ || !keys_.empty() || !keysUp_.empty() || !typed_.empty();
    }
    static void OnPointerMove(Vec2 p) {
        moved_ = moved_ || p.x != pos_.x || p.y != pos_.y;
        pos_ = p;
    }
    static void OnPointerPress(Vec2 p);
    static void OnPointerRelease(Vec2 p);
    static void OnKey(Key k, char32_t ch = 0);
    static void OnKeyUp(Key k, char32_t ch = 0);
    static void OnText(const std::string& utf8) { typed_ += utf8; }

    // Scripted pointer: delivered at the start of the given frame number (Time::frameCount()).
    enum class ScriptAction { Press, Move, Release };
    struct ScriptEvent {
        int64_t frame;
        ScriptAction action;
        Vec2 screen;
    };
    static void Script(int64_t frame, ScriptAction action, Vec2 screen);
    static void ClearScript();
    // Called by the loop's input phase with the current frame number.
    static void DeliverScript(int64_t frame);
    static bool ScriptPending() { return !script_.empty(); }

private:
    static inline Vec2 pos_{};
    static inline bool down_ = false, held_ = false, up_ = false, overUI_ = false, moved_ = false;
    static inline std::vector<std::pair<Key, char32_t>> keys_, keysUp_;
    static inline std::string typed_;
    static inline std::vector<ScriptEvent> script_;
};

}  // namespace engine
