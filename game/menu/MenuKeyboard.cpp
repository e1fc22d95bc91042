#include "game/menu/MenuKeyboard.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/UISystem.h"
#include "game/menu/BetController.h"
#include "game/menu/MainMenuController.h"

namespace okey {

void MenuKeyboard::Back() {
    for (const Layer& layer : layers) {
        if (!layer.object || !layer.object->activeInHierarchy()) continue;
        if (layer.close)
            layer.close();
        else
            layer.object->SetActive(false);
        return;
    }
    if (exitQuestion) exitQuestion->SetActive(true);
}

void MenuKeyboard::Update() {
    using engine::Input;
    using engine::Key;
    // The name field ends its editing on Esc or Enter in the same frame; those keys were its own.
    const bool fieldHasKeyboard = engine::UISystem::Get().focusedInput() != nullptr;
    const bool keysTaken = fieldHasKeyboard || fieldHadKeyboard_;
    fieldHadKeyboard_ = fieldHasKeyboard;
    if (keysTaken) return;

    if (Input::GetKeyDown(Key::Escape)) {
        Back();
        return;
    }
    // Keys of the bet screen only while nothing is open over it.
    engine::SceneObject* top = nullptr;
    for (const Layer& layer : layers)
        if (layer.object && layer.object->activeInHierarchy()) {
            top = layer.object;
            break;
        }
    if (!betScreen || top != betScreen) return;
    MainMenuController* menu = MainMenuController::Instance();
    if (!menu || !menu->BetCont) return;
    // Every press counts, also when several arrive between two frames.
    const int steps = Input::GetKeyDownCount(Key::Right) - Input::GetKeyDownCount(Key::Left);
    if (steps != 0) menu->BetCont->StepBet(steps);
    if (Input::GetKeyDown(Key::Enter) && menu->BetCont->EnterPlays()) menu->OnPlayPressed();
}

}  // namespace okey
