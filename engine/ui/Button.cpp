/*
 * Lets a click through only while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (!IsInteractable()) return;
    if (clickSound_) clickSound_();
    onClick_.Invoke();
}

}  // namespace engine
