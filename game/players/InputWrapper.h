#pragma once
// The user's pointer as the table reads it: touch and mouse are one pointer (the platform layer
// merges them). A press that a UI widget took (a button over the table) is not a press for the
// table; a release always is, so that a drag that ends over a widget still ends.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace okey {

class InputWrapper : public engine::Component {
  public:
    // True in the frame in which the pointer's press begins (and no UI widget took it).
    static bool PointerDown();
    // True in the frame in which the press ends.
    static bool PointerUp();
    // The pointer's screen position (window pixels, origin top-left); each read is kept in s_lastPos.
    static engine::Vec2 PointerPosition();

    // The last pointer position read, in screen coordinates.
    static inline engine::Vec2 s_lastPos{};
};

}  // namespace okey
