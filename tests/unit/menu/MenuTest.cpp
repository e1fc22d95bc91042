// The main menu on the real scene: the gifts at start and their pop-up, the room list and quick
// play, the bet screen, the keys, the links, and Play into the real game scene and back.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIImage.h"
#include "game/economy/GameDynamics.h"
#include "game/economy/GoldFormatter.h"
#include "game/flow/GameManager.h"
#include "game/flow/Scoreboard.h"
#include "game/menu/BetController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuKeyboard.h"
#include "game/menu/Room.h"
#include "game/menu/RoomController.h"
#include "unit/menu/MenuFixture.h"

namespace okey::menutest {
namespace {

TEST_F(MenuTest, OneTimeRewardIsPaidOncePerProfileAndSaved) {
    const struct { std::int64_t gold, gift; } cases[] = {{4999, 500}, {5000, 500}, {12345, 1234}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        std::filesystem::remove(dataDir + "/playerInfo.dat");
        engine::Engine::Get().Shutdown();
        Load();
        Profile().CurrentGold = c.gold;
        Profile().PrivacyPolicyDecided = true;
        Tick();
        EXPECT_EQ(Profile().CurrentGold, c.gold + c.gift);
        EXPECT_EQ(Profile().TotalGoldEarned, c.gift);
        EXPECT_TRUE(parts.giftGoldScreen->activeSelf());
        EXPECT_EQ(TextOf(parts.menu->GiftGoldText), GoldFormatter::FormatGold(c.gift));
        // It says what the gold is for.
        EXPECT_TRUE(parts.menu->GiftReasonText->gameObject()->activeInHierarchy());
        EXPECT_EQ(TextOf(parts.menu->GiftReasonText), "Welcome to the table! Here is gold to start with.");
        // Written at once, not only at the next pause.
        EXPECT_EQ(Stored().CurrentGold, c.gold + c.gift);
        EXPECT_TRUE(Stored().HasReceivedOneTimeReward_2_0_6);

        // The next visit of the menu pays nothing.
        engine::Engine::Get().LoadScene(1);
        Tick();
        EXPECT_EQ(Profile().CurrentGold, c.gold + c.gift);
        EXPECT_FALSE(parts.giftGoldScreen->activeSelf());
    }
}

TEST_F(MenuTest, TheWelcomeGiftWaitsUntilThePrivacyScreenIsAnswered) {
    // A new profile's first menu is covered by the privacy screen, whose Accept starts a game at
    // once: the gift would arrive unseen.
    Load();
    Tick();
    EXPECT_EQ(Profile().CurrentGold, 950);
    EXPECT_FALSE(Profile().HasReceivedOneTimeReward_2_0_6);
    EXPECT_FALSE(parts.giftGoldScreen->activeSelf());
    // Answered: the next menu pays and announces it.
    Profile().PrivacyPolicyDecided = true;
    engine::Engine::Get().LoadScene(1);
    Tick();
    EXPECT_EQ(Profile().CurrentGold, 950 + 500);
    EXPECT_TRUE(parts.giftGoldScreen->activeSelf());
    EXPECT_TRUE(parts.menu->GiftReasonText->gameObject()->activeInHierarchy());
}

TEST_F(MenuTest, EmptyPurseGiftBelowTenGoldOnEveryVisit) {
    Open(9);
    // 9 is below 10, so 10 is added and the purse holds 19.
    EXPECT_EQ(Profile().CurrentGold, 19);
    EXPECT_EQ(Profile().TotalGoldEarned, 10);
    EXPECT_TRUE(parts.giftGoldScreen->activeSelf());
    EXPECT_EQ(Stored().CurrentGold, 19);

    // Unlike the one-time reward, this gift comes back whenever the purse is low: 0 becomes 10.
    // The third visit finds exactly 10, which is no longer below the limit, and pays nothing.
    Profile().CurrentGold = 0;
    engine::Engine::Get().LoadScene(1);
    Tick();
    EXPECT_EQ(Profile().CurrentGold, 10);

    engine::Engine::Get().LoadScene(1);
    Tick();
    EXPECT_EQ(Profile().CurrentGold, 10) << "10 gold is enough for the first room";
    EXPECT_FALSE(parts.giftGoldScreen->activeSelf());
}

TEST_F(MenuTest, GiftCoinsFlyIntoTheHeaderGoldOverOnePointTwoSeconds) {
    Load();
    Profile().CurrentGold = 4999;
    Profile().PrivacyPolicyDecided = true;
    Tick();
    EXPECT_EQ(TextOf(parts.menu->PlayerGold), "4,999")
        << "the header shows the old gold until the coins arrive";
    engine::SceneObject* flyer = parts.menu->GiftGoldTextAnimated->gameObject()->parent();
    parts.menu->OnGiftAccepted();
    EXPECT_FALSE(parts.giftGoldScreen->activeSelf());
    EXPECT_TRUE(flyer->activeSelf());
    Seconds(1.0f);
    EXPECT_EQ(TextOf(parts.menu->PlayerGold), "4,999");
    EXPECT_LT(flyer->transform().localScale(), 0.5f);
    Seconds(0.3f);
    EXPECT_EQ(TextOf(parts.menu->PlayerGold), "5,499");
    EXPECT_FALSE(flyer->activeSelf());
    // A later gift starts from the middle again, at full size.
    parts.menu->SetGiftInfo(10);
    parts.menu->OnGiftAccepted();
    EXPECT_FLOAT_EQ(flyer->transform().localScale(), 1.0f);
    EXPECT_EQ(engine::RectTransform::Of(*flyer).anchoredPosition().x, 0.0f);
}

TEST_F(MenuTest, RoomsAboveTheLevelStayLockedAndShowTheLevelNeeded) {
    Open(1000, 5);
    std::vector<Room*>& rooms = parts.rooms->Rooms;
    ASSERT_EQ(rooms.size(), GameDynamics::ROOMS.size());
    EXPECT_EQ(TextOf(rooms[0]->MinGoldText), "Min 10<sprite=0>");
    EXPECT_EQ(TextOf(rooms[29]->MaxGoldText), "Max 1,000,000,000<sprite=0>");
    EXPECT_TRUE(rooms[4]->unlocked());
    EXPECT_FALSE(rooms[4]->LockedPanel->activeSelf());
    EXPECT_TRUE(rooms[4]->UnlockedPanel->activeSelf());
    EXPECT_TRUE(rooms[4]->RoomButton->IsInteractable());
    EXPECT_FALSE(rooms[5]->unlocked());
    EXPECT_TRUE(rooms[5]->LockedPanel->activeSelf());
    EXPECT_FALSE(rooms[5]->UnlockedPanel->activeSelf());
    EXPECT_EQ(TextOf(rooms[5]->LevelRequiredText), "Level 7");
    EXPECT_FALSE(rooms[5]->RoomButton->IsInteractable());
}

TEST_F(MenuTest, QuickPlayChoosesTheHighestUnlockedAffordableRoomOrSaysThereIsNone) {
    const struct {
        std::int64_t gold;
        int level, room;
    } cases[] = {
        {1000, 5, 4},     // rooms 0-4 unlocked, all affordable
        {60, 5, 3},       // room 4 needs 100
        {1000000, 3, 2},  // plenty of gold, level 3
        {3000000, 130, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gold);
        engine::Engine::Get().Shutdown();
        std::filesystem::remove(dataDir + "/playerInfo.dat");
        Open(c.gold, c.level);
        parts.quickPlay->Click();
        EXPECT_TRUE(parts.betScreen->activeSelf());
        EXPECT_EQ(Data().RoomIndex, c.room);
        EXPECT_EQ(Data().CurrentMinBet, GameDynamics::ROOMS[static_cast<size_t>(c.room)].MinBet);
    }
    // With less gold than the first room asks, quick play does nothing.
    parts.betScreen->SetActive(false);
    Profile().CurrentGold = 5;
    EXPECT_EQ(parts.rooms->FindMaxRoomToPlay(), -1);
    EXPECT_FALSE(parts.betScreen->activeSelf());
    EXPECT_FALSE(parts.notEnoughGold->activeSelf());
    // The button itself answers the press with the not-enough-gold pop-up.
    parts.quickPlay->Click();
    EXPECT_FALSE(parts.betScreen->activeSelf());
    EXPECT_TRUE(parts.notEnoughGold->activeSelf());
}

TEST_F(MenuTest, BetSliderRangeAndRoundingToTheRoomStep) {
    Open(137, 3);
    parts.rooms->Rooms[2]->OnRoomPressed();  // 50..200, step 10
    ASSERT_TRUE(parts.betScreen->activeSelf());
    engine::Slider& slider = *parts.bet->BetSlider;
    EXPECT_EQ(slider.minValue(), 50);
    EXPECT_EQ(slider.maxValue(), 137) << "the top is the player's gold";
    // The screen opens at the room's minimum: no more is staked than the player chooses.
    EXPECT_EQ(parts.bet->GetCurrentBet(), 50);
    EXPECT_EQ(slider.value(), 50);
    EXPECT_EQ(TextOf(parts.bet->CurrentBet), "<sprite=0>50");
    slider.SetValue(137);
    EXPECT_EQ(parts.bet->GetCurrentBet(), 130);
    slider.SetValue(88.7);
    EXPECT_EQ(parts.bet->GetCurrentBet(), 80);
    EXPECT_EQ(slider.value(), 80) << "the knob stands on the step shown";

    // The arrow keys move one step; Esc closes the screen.
    slider.SetValue(137);
    Key(engine::Key::Left);
    EXPECT_EQ(parts.bet->GetCurrentBet(), 120);
    Key(engine::Key::Right);
    Key(engine::Key::Right);
    EXPECT_EQ(parts.bet->GetCurrentBet(), 130);
    Key(engine::Key::Escape);
    EXPECT_FALSE(parts.betScreen->activeSelf());

    EXPECT_EQ(BetController::GetIncreasedValue(10, 137), 130);
    EXPECT_EQ(BetController::GetIncreasedValue(100000000, 999999999), 900000000);
}

TEST_F(MenuTest, EveryKeyPressOfAFrameMovesTheBet) {
    Open(500, 3);
    parts.rooms->Rooms[2]->OnRoomPressed();  // 50..200, step 10
    parts.bet->BetSlider->SetValue(200);
    // Three presses that arrive between two frames (a few milliseconds apart) are three steps.
    engine::Input::BeginFrame();
    for (int i = 0; i < 3; ++i) engine::Input::OnKey(engine::Key::Left);
    Tick();
    engine::Input::BeginFrame();
    EXPECT_EQ(parts.bet->GetCurrentBet(), 170);
    EXPECT_EQ(parts.bet->BetSlider->value(), 170);
    // Both ways in one frame: they cancel out.
    engine::Input::OnKey(engine::Key::Left);
    engine::Input::OnKey(engine::Key::Right);
    engine::Input::OnKey(engine::Key::Right);
    Tick();
    engine::Input::BeginFrame();
    EXPECT_EQ(parts.bet->GetCurrentBet(), 180);
}

TEST_F(MenuTest, EnterPlaysOnlyAChoiceTheBetScreenHasShown) {
    Open(500, 3);
    // A press arriving with the opening stakes nothing.
    parts.rooms->Rooms[2]->OnRoomPressed();
    Key(engine::Key::Enter);
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_TRUE(parts.betScreen->activeSelf());
    // Once the screen has settled, Enter plays the bet it shows (the room's minimum).
    Seconds(static_cast<float>(BetController::kEnterSettleSeconds) + 0.05f);
    Key(engine::Key::Enter);
    Tick();
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(Data().CurrentBet, 50);
}

TEST_F(MenuTest, BetNeverFallsBelowTheRoomMinimum) {
    // Room 26 asks for 1.000.000 with steps of 5.000.000: rounding would make the bet 0.
    Open(3000000, 130);
    parts.rooms->Rooms[26]->OnRoomPressed();
    // Even the player's whole 3.000.000 is less than one step, so the minimum takes the place of
    // the rounded 0.
    EXPECT_EQ(parts.bet->GetCurrentBet(), 1000000);
    parts.bet->BetSlider->SetValue(1000000);
    EXPECT_EQ(parts.bet->GetCurrentBet(), 1000000);
}

TEST_F(MenuTest, TooLittleGoldForARoomShowsThePopUpInstead) {
    Open(40, 3);
    // Remembered because a refused press must leave the chosen room as it was.
    const int roomBefore = Data().RoomIndex;
    parts.rooms->Rooms[2]->OnRoomPressed();  // needs 50
    EXPECT_TRUE(parts.notEnoughGold->activeSelf());
    EXPECT_FALSE(parts.betScreen->activeSelf());
    EXPECT_EQ(Data().RoomIndex, roomBefore);
    Key(engine::Key::Escape);
    EXPECT_FALSE(parts.notEnoughGold->activeSelf());
    // With nothing open, Esc asks whether to quit.
    Key(engine::Key::Escape);
    EXPECT_TRUE(parts.exitQuestion->activeSelf());
}

TEST_F(MenuTest, LinkButtonsOpenOnlyTheirWebAddresses) {
    std::vector<std::string> opened;
    // The opener only records the address, so no browser starts. It refers to the local list and
    // must not be called after the test has ended.
    engine::Platform::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Open(500);
    for (int id = 0; id < 6; ++id) parts.menu->TopButtonsPressed(id);
    // 6 and -1 lie just outside the valid range 0 to 5 and must open nothing, so the count stays
    // at six.
    parts.menu->TopButtonsPressed(6);
    parts.menu->TopButtonsPressed(-1);
    ASSERT_EQ(opened.size(), 6u);
    for (size_t i = 0; i < opened.size(); ++i)
        EXPECT_EQ(opened[i], BuildSettings::Current().Get(MainMenuController::LinkSettingKeys[i], "?"));
    // The English device shows the English set only.
    EXPECT_TRUE(parts.menu->AndroidButtons->activeSelf());
    EXPECT_FALSE(parts.menu->AndroidButtonsTR->activeSelf());

    // An address that is not a web page is not handed to the desktop.
    BuildSettings& settings = const_cast<BuildSettings&>(BuildSettings::Current());
    // The settings are shared by the whole process, so the old address is put back before the
    // check, whatever the check then finds.
    const std::string kept = settings.Get(MainMenuController::LinkSettingKeys[0], "");
    settings.Set(MainMenuController::LinkSettingKeys[0], "file:///etc/passwd");
    parts.menu->TopButtonsPressed(0);
    settings.Set(MainMenuController::LinkSettingKeys[0], kept);
    EXPECT_EQ(opened.size(), 6u);
}

TEST_F(MenuTest, PlayStakesTheChosenBetInTheChosenRoomWithTheChosenRoundsAndType) {
    Open(137, 3);
    Profile().CurrentRoundCount = 5;
    Profile().CurrentGameType = GameType::Folding;
    parts.rooms->Rooms[1]->OnRoomPressed();  // 30..100, step 10
    parts.bet->BetSlider->SetValue(74);
    ASSERT_EQ(parts.bet->GetCurrentBet(), 70);
    EXPECT_EQ(TextOf(parts.bet->GameSummaryText),
              "Rounds: 5 \u00b7 Game Type: Folding \u00b7 Difficulty: Normal");
    Key(engine::Key::Enter);
    Tick();  // the game scene's first frame starts the game
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(Data().CurrentBet, 70);
    EXPECT_EQ(Data().RoomIndex, 1);
    EXPECT_EQ(Data().CurrentMinBet, 30);
    for (const auto& bot : Data().BotInfos) EXPECT_TRUE(bot.has_value());
    EXPECT_EQ(Profile().CurrentGold, 137 - 70);
    EXPECT_EQ(GameManager::LiveContext().TotalRoundCount(), 5);
    EXPECT_EQ(GameManager::LiveContext().GetGameType(), GameType::Folding);
}

TEST_F(MenuTest, PlayBeforeAnyRoomWasChosenPlaysTheFirstGameForNothing) {
    // The privacy screen's Accept presses Play before the user has chosen a room.
    Open(137, 1);
    parts.menu->OnPlayPressed();
    Tick();
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(Data().CurrentBet, 0);
    EXPECT_EQ(GameManager::Instance()->BetValue(), 0);
    EXPECT_EQ(GameManager::Instance()->GoldOnTable(), 0);
    // The opponents hold gold as in the first room (its minimum bet times 90 to 149).
    EXPECT_EQ(Data().RoomIndex, 0);
    for (const auto& bot : Data().BotInfos) {
        ASSERT_TRUE(bot.has_value());
        EXPECT_GE(bot->BotTotalGold, 900);
        EXPECT_LE(bot->BotTotalGold, 1490);
    }
    EXPECT_EQ(Profile().CurrentGold, 137);
}

TEST_F(MenuTest, AWholeGameFromTheMenuComesBackWithTheResultInTheHeader) {
    LaunchOptions::SetAutoplay(true);
    Open(500, 1);
    Profile().CurrentRoundCount = 1;
    parts.rooms->Rooms[0]->OnRoomPressed();
    parts.menu->OnPlayPressed();
    Tick();
    ASSERT_NE(GameManager::Instance(), nullptr);
    const std::int64_t staked = 500 - Profile().CurrentGold;
    EXPECT_EQ(staked, 10) << "the bet screen's first bet is the room's minimum";
    // The computer plays the user's seat; the game ends with the score table up.
    Scoreboard* board = GameManager::Instance()->scoreboard;
    for (int i = 0; i < 60 * 60 * 10 && !board->newGameButton->activeInHierarchy(); ++i) Tick();
    ASSERT_TRUE(board->newGameButton->activeInHierarchy()) << "the game did not end";
    const std::int64_t gold = Profile().CurrentGold;
    const int level = Profile().Level, xp = Profile().CurrentExperience;
    EXPECT_GT(Profile().GamePlayed, 0);
    GameManager::LiveContext().QuitGame();
    Tick(2);
    ASSERT_NE(parts.menu, nullptr);
    EXPECT_EQ(TextOf(parts.menu->PlayerGold), GoldFormatter::FormatGold(Profile().CurrentGold));
    EXPECT_EQ(TextOf(parts.menu->PlayerLevel), std::to_string(level));
    EXPECT_FLOAT_EQ(parts.menu->LevelProgress->fillAmount(),
                    static_cast<float>(xp) / static_cast<float>(Profile().MaxExpThisLevel));
    EXPECT_GT(xp, 0);
    // Only the empty-purse gift may have been paid on the way back.
    EXPECT_EQ(Profile().CurrentGold, gold < 10 ? gold + 10 : gold);
    EXPECT_EQ(Stored().CurrentGold, Profile().CurrentGold);
}

}  // namespace
}  // namespace okey::menutest
