/*
 * Adds up frame time while the score table and its Continue button show, then clicks the button;
 * hiding either restarts the wait.
 */
#include "game/scenes/AutoplayContinue.h"

#include "engine/core/FrameDemand.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/flow/Scoreboard.h"

namespace okey {

void AutoplayContinue::Update() {
    engine::SceneObject* button = scoreboard_ ? scoreboard_->continueButton : nullptr;
    if (!button || !scoreboard_->IsShown() || !button->activeInHierarchy()) {
        shownFor_ = 0;
        return;
    }
    engine::FrameDemand::NeedNextFrame();  // the wait runs by frame time
    shownFor_ += engine::Time::deltaTime();
    if (shownFor_ < delay_) return;
    // Reset before the click, so a button that stays visible waits the full delay again.
    shownFor_ = 0;
    if (auto* b = button->GetComponent<engine::Button>()) b->Click();
}

}  // namespace okey
