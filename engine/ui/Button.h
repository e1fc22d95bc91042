#pragma once
// A push button: a click (press and release over it) calls the click sound hook, then onClick's
// listeners in order.
#include <functional>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable {
  public:
    UIEvent<>& onClick() { return onClick_; }
    // Played on every click of this button (for example an audio source's Play).
    void SetClickSound(std::function<void()> sound) { clickSound_ = std::move(sound); }
    // Does what a click does, if the button is interactable (keyboard shortcuts, tests).
    void Click();

    void OnClick() override { Click(); }

  private:
    UIEvent<> onClick_;
    std::function<void()> clickSound_;
};

}  // namespace engine
