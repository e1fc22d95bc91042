// The menu's offer of a saved game: Continue lays the table out as it was left; New game counts
// the game as quit (the stake stays taken, no counter moves) and removes the saved game.
#include "engine/platform/Screen.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameInProgress.h"
#include "game/flow/GameManager.h"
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
    GameDocument SaveAGameAndOpenTheMenu() {
        engine::Engine::Get().LoadScene(2);
        UltimateScript::Inst()->PlayerData().PrivacyPolicyDecided = true;
        UltimateScript::Inst()->PlayerData().HasReceivedOneTimeReward_2_0_6 = true;
        Tick();
        std::string why;
        auto document = GameInProgress::Capture(*GameManager::Instance(), GameMoment::FirstTurnPending, &why);
        EXPECT_TRUE(document.has_value()) << why;
        GameInProgress::Flush();
        EXPECT_TRUE(std::filesystem::exists(GameInProgress::FilePath()));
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
    EXPECT_EQ(again->table.seats, saved.table.seats);
    EXPECT_EQ(again->pileOrder, saved.pileOrder);
    EXPECT_EQ(again->table.indicator, saved.table.indicator);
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
