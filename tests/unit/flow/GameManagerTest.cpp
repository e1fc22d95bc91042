// The game manager's table flow: binding controllers, dealing, the turn hand-over, starting seats,
// the help okey, the stakes, the leader, the opening thresholds and the scene's services.
#include <gtest/gtest.h>

#include <typeinfo>

#include "FlowFixture.h"
#include "engine/ui/Text.h"
#include "game/flow/TurnIndicator.h"
#include "game/model/Table.h"
#include "game/model/TilePile.h"
#include "game/players/AIController.h"
#include "game/players/PlayerController.h"
#include "game/profile/ProfileStore.h"
#include "game/scenes/TableHints.h"

namespace okey::flowtest {
namespace {

TEST_F(FlowTest, FreshSceneBindsSeatsAndDealsTwentyTwoToTheStarter) {
    LoadAndStart();
    ASSERT_EQ(gm->PlayerControllers().size(), 4u);
    EXPECT_TRUE(C(0).IsPlayerControlled());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SeatAt(i).OwningPlayer(), &C(i));
        EXPECT_EQ(C(i).PlayerSeat(), &SeatAt(i));
        EXPECT_EQ(SeatAt(i).Supplier(), &SeatAt((i + 3) % 4));
        EXPECT_EQ(SeatAt(i).Consumer(), &SeatAt((i + 1) % 4));
        EXPECT_EQ(C(i).gameObject()->name(), "Player Controller " + std::to_string(i));
    }
    EXPECT_EQ(GameManager::LiveContext().RoundCount(), 1);
    EXPECT_EQ(TileCount(0), 22);
    EXPECT_EQ(TileCount(1), 21);
    EXPECT_EQ(TileCount(2), 21);
    EXPECT_EQ(TileCount(3), 21);
    EXPECT_EQ(GameManager::LiveContext().Pile()->RemainingTileCount(), 20);
    // The starter holds the extra tile and does not draw; nobody else has been called yet.
    EXPECT_EQ(C(0).firstTurns, 1);
    EXPECT_EQ(C(0).TurnState(), ETurnState::DrawedFromPile);
    EXPECT_EQ(C(1).TurnState(), ETurnState::Waiting);
    // The indicator lies face up left of the stock, out of the user's reach.
    Tile* indicator = GameManager::LiveContext().Indicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->IsFlipped());
    EXPECT_EQ(indicator->gameObject()->layer(), engine::Layers::Default);
    const engine::Vec3 stock = GameManager::LiveContext().Pile()->transform()->position();
    EXPECT_NEAR(indicator->TargetPosition().x, stock.x - 0.6f, 1e-4f);
    EXPECT_NEAR(indicator->TargetPosition().y, stock.y, 1e-4f);
    EXPECT_EQ(InvariantChecker::Check(*gm), "");
}

// Every piece the table's scene builds plays at the game manager's context; a controller the
// table never bound reaches no table at all, whatever it asks.
TEST_F(FlowTest, TablePiecesShareTheManagersContextAndAnUnboundControllerReachesNoTable) {
    LoadAndStart();
    TableContext& table = gm->Context();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(&C(i).Context(), &table) << "seat " << i;
    EXPECT_EQ(&Board().Context(), &table);
    EXPECT_EQ(table.Pile(), gm->tilePile);
    EXPECT_EQ(table.GetTable(), gm->table);
    EXPECT_EQ(table.UserSeat(), &SeatAt(0));
    EXPECT_EQ(table.Indicator(), gm->indicator);
    EXPECT_EQ(&table.Store(), &gm->LiveStore());
    EXPECT_EQ(&table.Tally(), &gm->Tally());
    // The turn lights and the hints read the same table: the starter's card glows.
    engine::Scene& scene = *gm->gameObject()->scene();
    const TurnIndicator* turn = scene.Find("TurnIndicator")->GetComponent<TurnIndicator>();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->LitSeat(), gm->CurrentPlayerIndex());
    ASSERT_NE(scene.Find("TableHints")->GetComponent<TableHints>(), nullptr);

    ScriptedController& stray = scene.Create("Stray").AddComponent<ScriptedController>(false);
    TableContext& none = stray.Context();
    EXPECT_EQ(&none, &TableContext::Detached());
    EXPECT_EQ(none.Manager(), nullptr);
    EXPECT_EQ(none.Pile(), nullptr);
    EXPECT_EQ(none.UserSeat(), nullptr);
    EXPECT_EQ(none.GetLeadPlayer(), nullptr);
    EXPECT_EQ(none.MinValueToOpenSerial(), rules::kDefaultValueToOpenSerial);
    const std::array<int, 4> scores = gm->Tally().roundScores;
    none.AddPenalty(&stray);
    none.OpenedSerial(&stray, 150);
    none.EndTurn(&stray, true, RFT::Regular);
    Tick(2);
    EXPECT_EQ(gm->Tally().roundScores, scores);
    EXPECT_TRUE(gm->IsRoundInProgress());
    EXPECT_EQ(gm->TurnsInRound(), 0);
}

TEST_F(FlowTest, NextTurnBeginsOneFrameAfterTheTurnEnds) {
    LoadAndStart();
    C(0).PlayPlainTurn();
    EXPECT_EQ(gm->CurrentPlayerIndex(), 1);
    EXPECT_EQ(C(1).turnBegins, 0) << "the next turn must not start inside the previous turn's end";
    Tick();
    EXPECT_EQ(C(1).turnBegins, 1);
    EXPECT_EQ(C(1).TurnState(), ETurnState::Began);
    // Seat order 0 -> 1 -> 2 -> 3 -> 0, each turn a frame after the last.
    for (int seat : {1, 2, 3}) {
        C(seat).PlayPlainTurn();
        Tick();
        EXPECT_EQ(InvariantChecker::Check(*gm), "");
    }
    EXPECT_EQ(C(0).turnBegins, 1);
    EXPECT_EQ(GameManager::LiveContext().Pile()->RemainingTileCount(), 17);
}

TEST_F(FlowTest, StartingSeatMovesRoundByRoundAndGameByGame) {
    Load();
    Profile().CurrentRoundCount = 3;
    Start();
    // Round r of the g-th game of the scene starts at seat (g + r - 1) mod 4.
    std::vector<int> starters;
    for (int game = 0; game < 3; ++game) {
        for (int round = 1; round <= 3; ++round) {
            starters.push_back(gm->CurrentPlayerIndex());
            EXPECT_EQ(C(gm->CurrentPlayerIndex()).TurnState(), ETurnState::DrawedFromPile);
            EXPECT_EQ(TileCount(gm->CurrentPlayerIndex()), 22);
            FinishRound(1, RFT::Finished);
            if (round < 3) {
                Press(Board().continueButton);
                Tick();
            }
        }
        Press(Board().newGameButton);
        Tick();
    }
    EXPECT_EQ(starters, (std::vector<int>{0, 1, 2, 1, 2, 3, 2, 3, 0}));
}

TEST_F(FlowTest, UserWithoutAWinGetsAnOkeyFirstInEveryGameUntilTheFirstWin) {
    Load();
    Profile().CurrentRoundCount = 2;
    Start();
    // The first tile dealt (right after the indicator) goes to the user.
    EXPECT_TRUE(GameManager::LiveContext().Pile()->Tiles()[1]->IsOkey());
    // The user leads after round 1, so round 2 gets no help.
    FinishRound(0, RFT::Finished);
    Press(Board().continueButton);
    Tick();
    EXPECT_FALSE(GameManager::LiveContext().Pile()->Tiles()[1]->IsOkey());
    // A lost game: the user still has no win, so the next game's first round helps again.
    FinishRound(1, RFT::Okey);
    EXPECT_EQ(Profile().GameWin, 0);
    Press(Board().newGameButton);
    Tick();
    EXPECT_TRUE(GameManager::LiveContext().Pile()->Tiles()[1]->IsOkey());
}

TEST_F(FlowTest, WithTheHelpTurnedOffNoRoundPutsAnOkeyOnTopForTheUser) {
    Load();
    gm->userHelpEnabled = false;  // as the simulation tool's --no-help sets it
    Profile().CurrentRoundCount = 3;
    Start();
    // A user who never won and then falls behind: neither help comes.
    EXPECT_FALSE(GameManager::LiveContext().Pile()->Tiles()[1]->IsOkey());
    FinishRound(2, RFT::Finished);
    Press(Board().continueButton);
    Tick();
    EXPECT_FALSE(GameManager::LiveContext().Pile()->Tiles()[1]->IsOkey());
    EXPECT_FALSE(gm->DoGiveExtraJoker());
}

TEST_F(FlowTest, UserBehindAfterARoundGetsAnOkeyInTheNextRoundAlsoAfterPlayAgain) {
    Load();
    Profile().GameWin = 3;  // no first-game help
    Profile().CurrentRoundCount = 2;
    Start();
    EXPECT_FALSE(GameManager::LiveContext().Pile()->Tiles()[1]->IsOkey());
    FinishRound(2, RFT::Finished);  // seat 2 leads
    EXPECT_TRUE(gm->DoGiveExtraJoker());
    Press(Board().continueButton);
    Tick();
    EXPECT_TRUE(GameManager::LiveContext().Pile()->Tiles()[1]->IsOkey());
    EXPECT_FALSE(gm->DoGiveExtraJoker());
    // The game ends with seat 3 ahead: the new game's first round helps the user.
    FinishRound(3, RFT::FromHandAndOkey);
    Press(Board().newGameButton);
    Tick();
    EXPECT_TRUE(GameManager::LiveContext().Pile()->Tiles()[1]->IsOkey());
    // The user ahead after a round: no help for the next one.
    FinishRound(0, RFT::Finished);
    EXPECT_FALSE(gm->DoGiveExtraJoker());
}

TEST_F(FlowTest, StakesSplitBetweenTableAndPotAndThePotCarriesIntoPlayAgain) {
    struct Case {
        int bet;
        std::int64_t pot, table;
    };
    for (const Case c : {Case{10, 8, 32}, Case{3, 2, 10}, Case{1000, 800, 3200}}) {
        SCOPED_TRACE(c.bet);
        TearDown();
        SetUp();
        Load();
        Data().CurrentBet = c.bet;
        Profile().CurrentGold = 5000;
        Profile().CurrentRoundCount = 1;
        Start();
        EXPECT_EQ(gm->BetValue(), c.bet);
        EXPECT_EQ(gm->PotShare(), c.pot);
        EXPECT_EQ(gm->GoldOnTable(), c.table);
        EXPECT_EQ(Profile().CurrentGold, 5000 - c.bet);
        EXPECT_EQ(gm->goldOnTableText->text(), std::to_string(c.table));
        EXPECT_EQ(gm->potText->text(), std::to_string(c.pot));
        // The user's card shows the gold left after the bet, grouped by thousands.
        EXPECT_EQ(SeatAt(0).PlayerCard()->GoldString(),
                  c.bet == 1000 ? "4,000" : "4," + std::to_string(1000 - c.bet));
        // An unbroken pot stays for the next game of the scene; the table gold does not.
        FinishRound(1, RFT::Finished);
        Press(Board().newGameButton);
        Tick();
        EXPECT_EQ(gm->PotShare(), 2 * c.pot);
        EXPECT_EQ(gm->GoldOnTable(), c.table);
        EXPECT_EQ(gm->potText->text(), std::to_string(2 * c.pot));
    }
}

TEST_F(FlowTest, LeadPlayerIsTheLowestTotalWithTiesToTheLowerSeat) {
    LoadAndStart();
    EXPECT_EQ(GameManager::LiveContext().GetLeadPlayer(), &C(0));  // all 0
    GameManager::LiveContext().AddPenalty(&C(0));
    GameManager::LiveContext().AddPenalty(&C(1));
    EXPECT_EQ(GameManager::LiveContext().GetLeadPlayer(), &C(2));  // (101, 101, 0, 0)
    GameManager::LiveContext().AddPenalty(&C(2));
    EXPECT_EQ(GameManager::LiveContext().GetLeadPlayer(), &C(3));  // (101, 101, 101, 0)
    GameManager::LiveContext().AddPenalty(&C(3));
    GameManager::LiveContext().AddPenalty(&C(3));
    EXPECT_EQ(GameManager::LiveContext().GetLeadPlayer(), &C(0));  // (101, 101, 101, 202)
}

TEST_F(FlowTest, FoldingOpeningsRaiseTheThresholdsForTheRestOfTheRound) {
    Load();
    Profile().CurrentGameType = GameType::Folding;
    Profile().CurrentRoundCount = 2;
    Start();
    EXPECT_EQ(gm->indicatorSerialText->text(), "101");
    EXPECT_EQ(gm->indicatorDoubleText->text(), "55");
    // The caption says what the doubled digits mean.
    ASSERT_NE(gm->indicatorDoubleCaption, nullptr);
    EXPECT_EQ(gm->indicatorDoubleCaption->text(), "5 pairs");
    GameManager::LiveContext().OpenedSerial(&C(1), 120);
    EXPECT_EQ(GameManager::LiveContext().MinValueToOpenSerial(), 121);
    EXPECT_EQ(gm->indicatorSerialText->text(), "121");
    GameManager::LiveContext().OpenedDouble(&C(2), 6);
    EXPECT_EQ(GameManager::LiveContext().MinNumberToOpenDouble(), 7);
    EXPECT_EQ(gm->indicatorDoubleText->text(), "77");
    EXPECT_EQ(gm->indicatorDoubleCaption->text(), "7 pairs");
    EXPECT_EQ(SeatAt(1).PlayerCard()->StatusString(), "120 Series");
    EXPECT_EQ(SeatAt(2).PlayerCard()->StatusString(), "6 Pairs");
    FinishRound(1, RFT::Finished);
    Press(Board().continueButton);
    Tick();
    EXPECT_EQ(gm->indicatorSerialText->text(), "101");
    EXPECT_EQ(gm->indicatorDoubleText->text(), "55");
    EXPECT_EQ(SeatAt(1).PlayerCard()->StatusString(), "-");
}

TEST_F(FlowTest, NormalGameOpeningsLeaveTheThresholdsAndAnnounceTheOpening) {
    LoadAndStart();
    GameManager::LiveContext().OpenedSerial(&C(3), 105);
    EXPECT_EQ(GameManager::LiveContext().MinValueToOpenSerial(), 101);
    EXPECT_EQ(gm->indicatorSerialText->text(), "101");
    EXPECT_EQ(gm->popUpMessage->Message(), CardName(3) + " opened with series: 105 points!");
    GameManager::LiveContext().OpenedDouble(&C(0), 5);
    EXPECT_EQ(GameManager::LiveContext().MinNumberToOpenDouble(), 5);
    EXPECT_EQ(gm->popUpMessage->Message(), CardName(0) + " opened with pairs: 5 pairs!");
}

TEST_F(FlowTest, CardsShowTheProfileAndTheGeneratedOpponents) {
    Load();
    Profile().PlayerName = "Deniz";
    Start();
    EXPECT_EQ(CardName(0), "Deniz");
    ASSERT_NE(SeatAt(0).PlayerCard()->AvatarSprite(), nullptr);
    for (int i = 1; i < 4; ++i) {
        const BotInfo& bot = *Data().BotInfos[static_cast<size_t>(i - 1)];
        EXPECT_EQ(CardName(i), bot.BotName);
        EXPECT_GE(bot.BotTotalGold, 900);
        EXPECT_LE(bot.BotTotalGold, 1490);
    }
    EXPECT_EQ(Board().NameTexts(),
              (std::vector<std::string>{"Deniz", CardName(1), CardName(2), CardName(3)}));
    EXPECT_EQ(Board().TotalTexts(), (std::vector<std::string>{"-", "-", "-", "-"}));
    // With opponents' pictures off the cards show the neutral picture of the opponent's sex.
    TearDown();
    SetUp();
    Load();
    Profile().ShowOpponentAvatars = false;
    Start();
    for (int i = 1; i < 4; ++i) {
        const bool female = Data().BotInfos[static_cast<size_t>(i - 1)]->BotSex == BotInfo::Sex::Female;
        EXPECT_EQ(SeatAt(i).PlayerCard()->AvatarSprite(), female ? gm->avatarJaneDoe : gm->avatarJohnDoe);
    }
}

TEST_F(FlowTest, PenaltyCountsAtOnceAndIsAnnounced) {
    LoadAndStart();
    GameManager::LiveContext().AddPenalty(&C(2));
    EXPECT_EQ(GameManager::LiveContext().PlayerRoundScores()[2], 101);
    EXPECT_EQ(GameManager::LiveContext().PlayerGameScores()[2], 101);
    EXPECT_EQ(Board().RowTexts(0), (std::vector<std::string>{"1.", "-", "-", "101", "-"}));
    EXPECT_EQ(Board().TotalTexts()[2], "101");
    EXPECT_EQ(gm->popUpMessage->Message(), CardName(2) + " got a penalty! +101 points.");
    EXPECT_EQ(InvariantChecker::CheckScores(*gm), "");
    // The message names the reason and the points.
    using Reason = GameManager::PenaltyReason;
    const std::pair<Reason, std::string> reasons[] = {
        {Reason::DiscardedPlayableTile,
         " got a penalty! +101 points: the discarded tile fitted on the table."},
        {Reason::SecondUndo, " got a penalty! +101 points: a second undo in one turn."},
    };
    for (const auto& [reason, text] : reasons) {
        GameManager::LiveContext().AddPenalty(&C(1), reason);
        EXPECT_EQ(gm->popUpMessage->Message(), CardName(1) + text);
    }
    EXPECT_EQ(GameManager::LiveContext().PlayerRoundScores()[1], 202);
}

TEST_F(FlowTest, WithoutProfileStoreTheTablePlaysWithTheDefaults) {
    Load("ScriptedUser", "ScriptedAI", /*createServices=*/false);
    ASSERT_EQ(ProfileOwner::Inst(), nullptr);
    Start();
    EXPECT_EQ(gm->BetValue(), 0);
    EXPECT_EQ(GameManager::LiveContext().TotalRoundCount(), 3);
    EXPECT_EQ(GameManager::LiveContext().GetGameType(), GameType::Normal);
    EXPECT_TRUE(GameManager::LiveContext().SoundsOn());
    // Played as for a new profile, which has not won yet: the first round helps the user.
    EXPECT_TRUE(GameManager::LiveContext().Pile()->Tiles()[1]->IsOkey());
    EXPECT_EQ(TileCount(0), 22);
    FinishRound(0, RFT::Finished);
    EXPECT_TRUE(Board().IsShown());
}

// A controller name in the rules that names no controller keeps the seat's default controller
// (the user's controller at seat 0, the computer player elsewhere), so no seat stops playing.
TEST_F(FlowTest, MistypedControllerNameKeepsTheSeatsDefaultController) {
    const struct {
        const char* user;
        const char* ai;
        bool autoplay;
        const std::type_info& userKind;
        const std::type_info& aiKind;
    } cases[] = {
        {"NoSuchController", "ScriptedAI", false, typeid(PlayerController), typeid(ScriptedController)},
        {"ScriptedUser", "AIControler", false, typeid(ScriptedController), typeid(AIController)},
        {"PlayerControler", "AIControler", true, typeid(AIController), typeid(AIController)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.ai);
        okey::LaunchOptions::SetAutoplay(c.autoplay);
        Load(c.user, c.ai);
        Start();
        PlayerControllerBase* user = gm->PlayerControllers()[0];
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(typeid(*user), c.userKind);
        EXPECT_TRUE(user->IsPlayerControlled());
        for (int i = 1; i < 4; ++i) {
            PlayerControllerBase* seat = gm->PlayerControllers()[static_cast<size_t>(i)];
            ASSERT_NE(seat, nullptr);
            EXPECT_EQ(typeid(*seat), c.aiKind) << "seat " << i;
            EXPECT_FALSE(seat->IsPlayerControlled());
        }
        engine::Engine::Get().Shutdown();
    }
}

TEST_F(FlowTest, AutoplayPutsTheComputerPlayerAtTheUsersSeat) {
    okey::LaunchOptions::SetAutoplay(true);
    Load("ScriptedUser", "AIController");
    Start();
    auto* user = dynamic_cast<AIController*>(gm->PlayerControllers()[0]);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(gm->userPlayerController, user);
    // It plays for the user: the user's rack shows its tiles (an okey stays face down).
    EXPECT_TRUE(user->IsPlayerControlled());
    for (const auto& row : Rack(0).Tiles())
        for (const Tile* t : row) {
            if (!t) continue;
            EXPECT_EQ(t->IsFlipped(), t->IsOkey()) << InvariantChecker::TileName(t);
        }
}

TEST_F(FlowTest, QuitLoadsTheMenuWithoutRefundAndReportsAnAbandonedGame) {
    Load();
    // The analytics service lives across scene loads, as the real one does.
    engine::SceneObject& service = gm->gameObject()->scene()->Create("Analytics");
    auto& analytics = service.AddComponent<RecordingAnalytics>();
    service.DontDestroyOnLoad();
    Start();
    const std::int64_t gold = Profile().CurrentGold;
    GameManager::LiveContext().QuitGameWithoutCompletingGame();
    Tick();
    ASSERT_FALSE(analytics.events.empty());
    EXPECT_EQ(analytics.events.back(), "progression 3 Quit before completing | Room 0 | Type Normal | -1");
    EXPECT_EQ(engine::Engine::Get().ActiveScene()->buildIndex(), 1);
    EXPECT_EQ(Profile().CurrentGold, gold);
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST_F(FlowTest, DamagedRoundCountStillEndsTheGame) {
    Load();
    Profile().CurrentRoundCount = 0;
    Start();
    EXPECT_EQ(GameManager::LiveContext().TotalRoundCount(), 1);
    FinishRound(1, RFT::Finished);
    EXPECT_TRUE(Board().newGameButton->activeSelf());
    EXPECT_EQ(Profile().GamePlayed, 1);
}

TEST_F(FlowTest, GameEndSavesTheProfile) {
    LoadAndStart();
    Profile().CurrentRoundCount = 1;
    GameManager::LiveContext().StartGame();  // the new game reads the one-round setting
    FinishRound(0, RFT::Finished);
    const PlayerSaveData stored = ProfileStore(dataDir, std::nullopt, "").Load();
    EXPECT_EQ(stored.GamePlayed, 1);
    EXPECT_EQ(stored.GameWin, 1);
    EXPECT_EQ(stored.CurrentGold, Profile().CurrentGold);
}

}  // namespace
}  // namespace okey::flowtest
