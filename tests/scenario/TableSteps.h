#pragma once
// Frame-by-frame play of the loaded game scene for the scenario tests: one frame at a time, told
// whether a turn ended or a round was settled in it, and on to the game's end with the invariant
// check after every such frame and Continue pressed between rounds.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/flow/InvariantChecker.h"
#include "game/flow/Scoreboard.h"

namespace okey::scenario {

struct TableSteps {
    GameManager* gm = nullptr;
    bool turnEnded = false;
    bool settled = false;

    void Listen() {
        gm->onTurnEnded = [this](int) { turnEnded = true; };
        gm->onRoundSettled = [this](const GameManager::RoundReport&) { settled = true; };
    }
    // One frame; true when a turn ended or a round was settled in it.
    bool Step() {
        turnEnded = settled = false;
        engine::Engine::Get().Tick();
        return turnEnded || settled;
    }
    bool GameOver() const {
        return !gm->IsRoundInProgress() &&
               GameManager::LiveContext().RoundCount() >= GameManager::LiveContext().TotalRoundCount();
    }
    // Plays on to the game's end; `each` runs after every frame in which a turn ended or a round was
    // settled (before Continue is pressed). False, with a failure, when the game does not end.
    bool PlayUntilOver(const std::function<void()>& each = {}) {
        for (int frame = 0; frame < 400'000; ++frame) {
            if (!Step()) continue;
            EXPECT_EQ(InvariantChecker::Check(*gm), "");
            if (each) each();
            if (GameOver()) return true;
            if (!gm->IsRoundInProgress())
                gm->scoreboard->continueButton->GetComponent<engine::Button>()->Click();
        }
        ADD_FAILURE() << "the game did not end";
        return false;
    }
};

}  // namespace okey::scenario
