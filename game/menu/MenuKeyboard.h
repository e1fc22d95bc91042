#pragma once
// The menu's keys. Esc closes the topmost open pop-up or screen (the gold-gift pop-up counts as
// accepted), or, with nothing open, asks whether to quit; Enter plays from the bet screen (once
// the player has moved the bet or the screen has settled, BetController::EnterPlays); Left and
// Right move the bet one step per press. Keys are ignored while the name field has the keyboard.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace okey {

class MenuKeyboard : public engine::Component {
  public:
    struct Layer {
        engine::SceneObject* object = nullptr;
        std::function<void()> close;  // empty: hide the object
    };
    // Topmost first.
    std::vector<Layer> layers;
    engine::SceneObject* betScreen = nullptr;
    engine::SceneObject* exitQuestion = nullptr;

    void Update() override;
    // What Esc does (also for tests).
    void Back();

  private:
    bool fieldHadKeyboard_ = false;
};

}  // namespace okey
