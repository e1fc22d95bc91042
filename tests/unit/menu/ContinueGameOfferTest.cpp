// The menu's offer of a saved game: Continue lays the table out as it was left; New game counts
// the game as quit (the stake stays taken, no counter moves) and removes the saved game.
#include <functional>

#include "engine/platform/Screen.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameInProgress.h"
#include "game/flow/GameManager.h"
#include "game/flow/ProfileNoticeBanner.h"
#include "game/menu/ContinueGameOffer.h"
#include "game/model/Board.h"
#include "game/model/Seat.h"
#include "unit/menu/MenuFixture.h"

namespace okey::menutest {
namespace {

class ContinueOfferTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        GameInProgress::SetRecording(true);
    }
    void TearDown() override {
        GameInProgress::Flush();
        GameInProgress::SetRecording(false);
        MenuTest::TearDown();
    }
    // A game dealt and saved (its first turn due), then the menu opened over it.
    GameDocument SaveAGameAndOpenTheMenu(const std::function<void(const GameDocument&)>& beforeMenu = {}) {
        engine::Engine::Get().LoadScene(2);
        ProfileOwner::Inst()->PlayerData().PrivacyPolicyDecided = true;
        ProfileOwner::Inst()->PlayerData().HasReceivedOneTimeReward_2_0_6 = true;
        Tick();
        std::string why;
        auto document = GameInProgress::Capture(*GameManager::Instance(), GameMoment::FirstTurnPending, &why);
        EXPECT_TRUE(document.has_value()) << why;
        GameInProgress::Flush();
        EXPECT_TRUE(std::filesystem::exists(GameInProgress::FilePath()));
        if (beforeMenu && document) beforeMenu(*document);
        engine::Engine::Get().LoadScene(1);
        Tick();
        offer = engine::Engine::Get().FindObjectOfType<ContinueGameOffer>();
        EXPECT_NE(offer, nullptr);
        return document.value_or(GameDocument{});
    }
    static void Click(engine::SceneObject* box, const char* name) {
        engine::SceneObject* button = box ? box->FindChild(name, true, true) : nullptr;
        ASSERT_NE(button, nullptr) << name;
        button->GetComponent<engine::Button>()->Click();
    }
    ContinueGameOffer* offer = nullptr;
};

TEST_F(ContinueOfferTest, ContinueLaysTheTableOutAsItWasLeft) {
    const GameDocument saved = SaveAGameAndOpenTheMenu();
    ASSERT_TRUE(offer && offer->Offered());
    EXPECT_EQ(ContinueGameOffer::DetailText(saved), "Room 1, round 1 of 3, bet 10");
    // The shade covers the whole window, over the rooms, and takes a press aimed at one.
    const engine::Rect shade = engine::ScreenLayout::UiBox(*offer->Box()).rect;
    EXPECT_EQ(shade, (engine::Rect{0, 0, static_cast<float>(engine::Screen::width()),
                                   static_cast<float>(engine::Screen::height())}));
    const engine::UISystem::Hit hit = engine::UISystem::Get().Raycast({60, 120});
    EXPECT_EQ(hit.object, offer->Box());
    const std::int64_t gold = Profile().CurrentGold;
    Click(offer->Box(), "ContinueButton");
    Tick();  // the game scene loads
    Tick();  // and starts
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(Profile().CurrentGold, gold) << "no second stake";
    const auto again = GameInProgress::Capture(*gm, GameMoment::FirstTurnPending);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->round.state.seats, saved.round.state.seats);
    EXPECT_EQ(again->drawnOrder, saved.drawnOrder);
    EXPECT_EQ(again->round.state.indicator, saved.round.state.indicator);
}

// The saved game the menu finds is the record of its stake: a profile that still holds the gold
// from before the stake (its save failed, or the process was killed between the two saves) has the
// stake taken there, once, before anything else in the menu can change the gold, and is told.
TEST_F(ContinueOfferTest, AStakeTheProfileDidNotKeepIsTakenWhenTheMenuFindsTheGame) {
    const GameDocument saved = SaveAGameAndOpenTheMenu([this](const GameDocument& d) {
        ASSERT_TRUE(d.goldBeforeStake.has_value());
        Profile().CurrentGold = *d.goldBeforeStake;  // as the device would hold it after such a stop
    });
    ASSERT_TRUE(offer && offer->Offered());
    ASSERT_GT(saved.bet, 0);
    EXPECT_EQ(Profile().CurrentGold, saved.goldAfterStake);
    EXPECT_EQ(ProfileOwner::Inst()->Store().PeekStored().value().CurrentGold, saved.goldAfterStake);
    Tick();
    const auto* banner = engine::Engine::Get().FindObjectOfType<ProfileNoticeBanner>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Banners().size(), 1u) << "the player is told";
    Click(offer->Box(), "ContinueButton");
    Tick();
    Tick();
    EXPECT_EQ(Profile().CurrentGold, saved.goldAfterStake) << "taken once";
}

TEST_F(ContinueOfferTest, NewGameCountsTheSavedGameAsQuitAndRemovesIt) {
    SaveAGameAndOpenTheMenu();
    ASSERT_TRUE(offer && offer->Offered());
    const PlayerSaveData before = Profile();
    Click(offer->Box(), "NewGameButton");
    GameInProgress::Flush();
    EXPECT_FALSE(std::filesystem::exists(GameInProgress::FilePath()));
    EXPECT_EQ(offer->Box(), nullptr);
    EXPECT_EQ(Profile().CurrentGold, before.CurrentGold);
    EXPECT_EQ(Profile().GamePlayed, before.GamePlayed);
    EXPECT_EQ(Profile().CurrentExperience, before.CurrentExperience);
    // The stake was saved when the game began and is not given back.
    EXPECT_EQ(Stored().CurrentGold, before.CurrentGold);
}

}  // namespace
}  // namespace okey::menutest
