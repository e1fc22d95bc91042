/*
 * PointerPosition refreshes s_lastPos as a side effect, so code that reads the field directly must
 * call it first.
 */
#include "game/players/InputWrapper.h"

#include "engine/platform/Input.h"

namespace okey {

bool InputWrapper::PointerDown() {
    return engine::Input::GetPointerDown() && !engine::Input::PointerOverUI();
}

bool InputWrapper::PointerUp() {
    return engine::Input::GetPointerUp();
}

engine::Vec2 InputWrapper::PointerPosition() {
    s_lastPos = engine::Input::pointerPosition();
    return s_lastPos;
}

}  // namespace okey
