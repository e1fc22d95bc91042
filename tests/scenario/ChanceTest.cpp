// Chance outside the game draws from its own generator: the round-end advert draw takes nothing
// from the deals' generator, and a seeded game deals the same tiles with adverts on or off.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Button.h"
#include "game/config/ConfigManager.h"
#include "game/flow/FlowServices.h"
#include "game/flow/GameInProgress.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerControllerBase.h"
#include "game/flow/Scoreboard.h"
#include "game/profile/ProfileOwner.h"
#include "game/rules/RoundState.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/LaunchOptions.h"
#include "unit/common/EngineTestSupport.h"

namespace okey {
namespace {

// Adverts that are always there: every request counts and the game goes on at once.
class AlwaysAdverts final : public FlowAdverts {
  public:
    void ShowInterstitial(int /*possibility*/, std::function<void()> callback) override {
        ++requests;
        if (callback) callback();
    }
    int requests = 0;
    virtual ~AlwaysAdverts() = default;
};

struct Played {
    std::vector<rules::RoundState> deals;  // each round as its first turn began
    int chanceDraws = 0;                   // chance draws made at round ends
    int gameDrawsAtRoundEnds = 0;          // draws of the deals' generator made there
};

class Chance : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::ResetEngine();
        engine::Fonts::Install(nullptr);
        dataDir = testsupport::MakeTempFolder("okey-chance");
        ASSERT_FALSE(dataDir.empty());
        engine::Platform::SetPersistentDataPath(dataDir);
        LaunchOptions::SetAutoplay(true);
        RegisterScenes();
    }
    void TearDown() override {
        FlowAdverts::Unregister(&adverts);
        engine::Engine::Get().Shutdown();
        ConfigManager::ResetToDefaults();
        LaunchOptions::SetAutoplay(false);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // With `adverts` the table asks this provider for its adverts (registered once the scene is up,
    // in place of whatever the scene registered).
    Played Play(uint64_t seed, int rounds, FlowAdverts* withAdverts) {
        Played played;
        engine::Random::Seed(seed);
        engine::Engine::Get().LoadScene(SceneIndex::Game);
        GameManager* gm = GameManager::Instance();
        EXPECT_NE(gm, nullptr);
        if (!gm) return played;
        if (withAdverts) {
            FlowAdverts::Register(withAdverts);
        } else if (FlowAdverts* present = FlowAdverts::Current()) {
            FlowAdverts::Unregister(present);
        }
        PlayerSaveData& profile = ProfileOwner::Inst()->PlayerData();
        profile.CurrentRoundCount = rounds;
        profile.CurrentGold = 100000;
        bool settled = false;
        bool dealt = false;
        uint64_t gameDraws = 0, chanceDraws = 0;
        // The round's report comes before the round-end advert draw, the turn's end after it.
        gm->onRoundSettled = [&](const GameManager::RoundReport&) {
            settled = true;
            gameDraws = engine::Random::DrawCount();
            chanceDraws = engine::ChanceRandom::DrawCount();
        };
        gm->onTurnEnded = [&](int) {
            if (!settled) return;
            played.gameDrawsAtRoundEnds += static_cast<int>(engine::Random::DrawCount() - gameDraws);
            played.chanceDraws += static_cast<int>(engine::ChanceRandom::DrawCount() - chanceDraws);
        };
        for (int frame = 0; frame < 2'000'000; ++frame) {
            engine::Engine::Get().Tick();
            const bool begun =
                gm->IsRoundInProgress() &&
                gm->PlayerControllers()[static_cast<size_t>(gm->CurrentPlayerIndex())]->TurnState() !=
                    PlayerControllerBase::ETurnState::Waiting;
            if (begun && !dealt) played.deals.push_back(GameInProgress::RoundFromStore(*gm));
            dealt = begun || (dealt && gm->IsRoundInProgress());
            if (!settled) continue;
            settled = false;
            if (GameManager::LiveContext().RoundCount() >= GameManager::LiveContext().TotalRoundCount())
                return played;
            gm->scoreboard->continueButton->GetComponent<engine::Button>()->Click();
        }
        ADD_FAILURE() << "the game did not end";
        return played;
    }

    std::string dataDir;
    AlwaysAdverts adverts;
};

TEST_F(Chance, TheSameSeedDealsTheSameTilesWithAdvertsOnAndOff) {
    const Played off = Play(1905, 5, nullptr);
    ASSERT_EQ(off.deals.size(), 5u);
    // From the second round end on, each round end draws its advert chance, and never from the
    // deals' generator.
    EXPECT_GE(off.chanceDraws, 1);
    EXPECT_EQ(off.gameDrawsAtRoundEnds, 0);

    TearDown();
    SetUp();
    const Played on = Play(1905, 5, &adverts);
    EXPECT_GE(adverts.requests, 1);  // the game's end at least asks for one
    ASSERT_EQ(on.deals.size(), off.deals.size());
    for (size_t r = 0; r < on.deals.size(); ++r) {
        EXPECT_EQ(on.deals[r].indicator, off.deals[r].indicator) << "round " << r + 1;
        EXPECT_EQ(on.deals[r].stock, off.deals[r].stock) << "round " << r + 1;
        for (size_t s = 0; s < 4; ++s)
            EXPECT_EQ(on.deals[r].seats[s].rack, off.deals[r].seats[s].rack)
                << "round " << r + 1 << " seat " << s;
    }
}

}  // namespace
}  // namespace okey
