// Whole games in the real game scene, headless on the virtual clock, with the computer player at
// all four seats (--autoplay): the table's invariants are checked after every turn and every
// round's scores are recomputed from the racks left. A seeded game is replayed to the same scores.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Button.h"
#include "game/config/ConfigManager.h"
#include "game/flow/GameInProgress.h"
#include "game/flow/GameManager.h"
#include "game/flow/InvariantChecker.h"
#include "game/flow/Scoreboard.h"
#include "game/model/Board.h"
#include "game/model/Seat.h"
#include "game/model/SetManager.h"
#include "game/players/AIController.h"
#include "game/profile/ProfileOwner.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/LaunchOptions.h"
#include "unit/common/EngineTestSupport.h"

namespace okey {
namespace {

using RFT = GameManager::RoundFinishType;

struct GameResult {
    std::vector<std::array<int, 4>> rounds;  // each round's scores
    std::vector<RFT> finishes;
    std::array<int, 4> totals{};
    int winner = -1;
    int turns = 0;
};

class GameScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::ResetEngine();
        engine::Fonts::Install(nullptr);
        dataDir = testsupport::MakeTempFolder("okey-scenario");
        ASSERT_FALSE(dataDir.empty());
        engine::Platform::SetPersistentDataPath(dataDir);
        LaunchOptions::SetAutoplay(true);
        RegisterScenes();
    }
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        ConfigManager::ResetToDefaults();
        LaunchOptions::SetAutoplay(false);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Loads the game scene as --scene game --autoplay --seed does.
    void Enter(uint64_t seed, int rounds, GameType type) {
        engine::Random::Seed(seed);
        engine::Engine::Get().LoadScene(SceneIndex::Game);
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        PlayerSaveData& profile = ProfileOwner::Inst()->PlayerData();
        profile.CurrentRoundCount = rounds;
        profile.CurrentGameType = type;
        profile.CurrentGold = 100000;
        gm->onTurnEnded = [this](int) { turnEnded = true; };
        gm->onRoundSettled = [this](const GameManager::RoundReport& r) {
            settled = true;
            result.rounds.push_back({r.seats[0].score, r.seats[1].score, r.seats[2].score, r.seats[3].score});
            result.finishes.push_back(r.finish);
            const std::string wrong = InvariantChecker::CheckSettlement(r);
            EXPECT_EQ(wrong, "") << "round " << r.round;
        };
    }

    // Plays the game to its end, checking the table after every turn; presses Continue between
    // rounds as the score table's button does.
    GameResult PlayGame() {
        result = GameResult{};
        for (int frame = 0; frame < 2'000'000; ++frame) {
            engine::Engine::Get().Tick();
            if (turnEnded) {
                turnEnded = false;
                ++result.turns;
                const std::string wrong = InvariantChecker::Check(*gm);
                if (!wrong.empty()) {
                    ADD_FAILURE() << wrong;
                    return result;
                }
                // Every rack's set list, as a player asks for it, is what its slots give.
                for (const Seat* seat : gm->seats) {
                    const int key = seat->Board()->SetManagerKey();
                    SetManager::GetSets(key);
                    if (SetManager::CurrentSets(key) && SetManager::SetsFollowRack(key)) continue;
                    ADD_FAILURE() << "after turn " << result.turns << " a rack's sets are not its slots'";
                    return result;
                }
                // The round's store and the table's components tell the same round.
                if (!gm->LiveStore().round.Consistent() ||
                    GameInProgress::RoundFromStore(*gm) != GameInProgress::RoundFromComponents(*gm)) {
                    ADD_FAILURE() << "after turn " << result.turns << " the store says "
                                  << rules::WriteJson(GameInProgress::RoundFromStore(*gm))
                                  << "\nand the table's components "
                                  << rules::WriteJson(GameInProgress::RoundFromComponents(*gm));
                    return result;
                }
            }
            if (!settled) continue;
            settled = false;
            if (GameManager::LiveContext().RoundCount() >= GameManager::LiveContext().TotalRoundCount()) {
                for (int s = 0; s < 4; ++s)
                    result.totals[static_cast<size_t>(s)] =
                        GameManager::LiveContext().PlayerGameScores()[static_cast<size_t>(s)];
                result.winner = gm->SeatIndexOf(GameManager::LiveContext().GetLeadPlayer());
                return result;
            }
            gm->scoreboard->continueButton->GetComponent<engine::Button>()->Click();
        }
        ADD_FAILURE() << "the game did not end";
        return result;
    }

    GameManager* gm = nullptr;
    std::string dataDir;
    bool turnEnded = false;
    bool settled = false;
    GameResult result;
};

TEST_F(GameScenario, SeededThreeRoundGameKeepsEveryInvariantAndReplaysToTheSameScores) {
    Enter(7, 3, GameType::Normal);
    for (PlayerControllerBase* c : gm->PlayerControllers())
        ASSERT_NE(dynamic_cast<AIController*>(c), nullptr);
    const GameResult first = PlayGame();
    ASSERT_EQ(first.rounds.size(), 3u);
    // Every round's scores add up to the totals the table shows.
    for (int s = 0; s < 4; ++s) {
        int sum = 0;
        for (const auto& r : first.rounds) sum += r[static_cast<size_t>(s)];
        EXPECT_EQ(sum, first.totals[static_cast<size_t>(s)]);
        EXPECT_EQ(gm->scoreboard->TotalTexts()[static_cast<size_t>(s)], std::to_string(sum));
    }
    EXPECT_EQ(ProfileOwner::Inst()->PlayerData().GamePlayed, 1);
    EXPECT_GT(first.turns, 3 * 4);

    // Golden: seed 7 on the shipped configuration. Read from a simulate log whose rounds were
    // checked by hand against the rules (rack totals, finisher rewards, factors). Since the
    // round-end advert draw left the deals' generator, round 3 is dealt from the next number of
    // the stream (rounds 1 and 2 as before; round 3 recomputed from its racks: 202, 50, 30, 21).
    EXPECT_EQ(first.totals, (std::array<int, 4>{431, 454, 434, 98}));
    EXPECT_EQ(first.winner, 3);

    // The same seed in a fresh scene plays the same game.
    TearDown();
    SetUp();
    Enter(7, 3, GameType::Normal);
    const GameResult second = PlayGame();
    EXPECT_EQ(second.rounds, first.rounds);
    EXPECT_EQ(second.turns, first.turns);
}

TEST_F(GameScenario, FoldingGamesWithPlayAgainKeepEveryInvariant) {
    Enter(2024, 3, GameType::Folding);
    for (int game = 0; game < 3; ++game) {
        const GameResult r = PlayGame();
        ASSERT_EQ(r.rounds.size(), 3u) << "game " << game;
        ASSERT_TRUE(gm->scoreboard->newGameButton->activeInHierarchy());
        gm->scoreboard->newGameButton->GetComponent<engine::Button>()->Click();
    }
    EXPECT_EQ(ProfileOwner::Inst()->PlayerData().GamePlayed, 3);
}

}  // namespace
}  // namespace okey
