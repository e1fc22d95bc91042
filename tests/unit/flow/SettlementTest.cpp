// Turn end and round settlement: the score of every seat for each way a round ends, penalties in
// the row, the pot, the game's end with gold, experience and statistics, and the round-end advert
// rule.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "FlowFixture.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/profile/ProfileStore.h"

namespace okey::flowtest {
namespace {

constexpr auto NO = ERoundState::NotOpen;
constexpr auto SE = ERoundState::OpenBySerials;
constexpr auto DO = ERoundState::OpenByDoubles;

class SettlementTest : public FlowTest {
  protected:
    // Face codes with "X" for a colour that is not the okey's and "O" for the okey itself.
    std::vector<std::string> Faces(const std::vector<std::string>& codes) {
        const std::string okey = OkeyCode();
        const char other = okey[0] == 'K' ? 'B' : 'K';
        std::vector<std::string> out;
        for (const std::string& c : codes)
            out.push_back(c == "O" ? okey : c[0] == 'X' ? other + c.substr(1) : c);
        return out;
    }
    void Racks(const std::array<std::vector<std::string>, 4>& racks) {
        ClearRacks();
        for (int s = 0; s < 4; ++s) SetRack(s, Faces(racks[static_cast<size_t>(s)]));
    }
    std::vector<int> RoundScores() const {
        return {GameManager::LiveContext().PlayerRoundScores().begin(),
                GameManager::LiveContext().PlayerRoundScores().end()};
    }
    std::vector<int> GameScores() const {
        return {GameManager::LiveContext().PlayerGameScores().begin(),
                GameManager::LiveContext().PlayerGameScores().end()};
    }
};

TEST_F(SettlementTest, EveryWayARoundEndsScoresTheSeatsByTheRules) {
    struct Case {
        const char* name;
        int finisher;  // -1: the stock ran out
        RFT type;
        std::array<ERoundState, 4> states;
        std::array<std::vector<std::string>, 4> racks;
        std::vector<int> expected;
        bool potBreaks;
    };
    const Case cases[] = {
        {"stock exhausted",
         -1,
         RFT::Regular,
         {NO, SE, DO, SE},
         {{{"X5", "X6"}, {"X7", "X9"}, {"X4", "X6"}, {"O", "X3"}}},
         {202, 16, 20, 104},
         false},
        {"Finished",
         2,
         RFT::Finished,
         {NO, SE, SE, SE},
         {{{"X1"}, {"X7", "X9"}, {}, {"O", "X3"}}},
         {202, 16, -101, 104},
         false},
        {"Okey",
         1,
         RFT::Okey,
         {NO, SE, DO, SE},
         {{{"X1"}, {}, {"X4", "X6"}, {"X7", "X9"}}},
         {404, -202, 40, 32},
         true},
        {"FromHandAndOkey",
         0,
         RFT::FromHandAndOkey,
         {SE, NO, SE, DO},
         {{{}, {"X2"}, {"X7", "X9"}, {"X4", "X6"}}},
         {-404, 808, 64, 80},
         true},
        {"FinishedWithOpenedDoubles",
         3,
         RFT::FinishedWithOpenedDoubles,
         {SE, NO, DO, DO},
         {{{"X7", "X9"}, {"X1"}, {"X4", "X6"}, {}}},
         {32, 404, 40, -202},
         true},
        {"FromHand",
         1,
         RFT::FromHand,
         {NO, SE, NO, SE},
         {{{"X1"}, {}, {"X1"}, {"X3", "X4"}}},
         {404, -202, 404, 14},
         true},
        {"finished but reported Regular",
         0,
         RFT::Regular,
         {SE, NO, SE, DO},
         {{{}, {"X1"}, {"X7", "X9"}, {"X4", "X6"}}},
         {0, 202, 16, 20},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LoadAndStart();
        GameManager::RoundReport report;
        gm->onRoundSettled = [&](const GameManager::RoundReport& r) { report = r; };
        if (c.finisher < 0) DrainStock();
        Racks(c.racks);
        for (int s = 0; s < 4; ++s) C(s).SetRoundState(c.states[static_cast<size_t>(s)]);
        if (c.finisher < 0)
            C(1).End(false, RFT::Regular);
        else
            C(c.finisher).End(true, c.type);

        EXPECT_FALSE(gm->IsRoundInProgress());
        EXPECT_EQ(RoundScores(), c.expected);
        EXPECT_EQ(GameScores(), c.expected);
        std::vector<std::string> row{"1."};
        for (int v : c.expected) row.push_back(std::to_string(v));
        EXPECT_EQ(Board().RowTexts(0), row);
        EXPECT_EQ(gm->IsPotBroken(), c.potBreaks);
        EXPECT_EQ(gm->PotShare(), c.potBreaks ? 0 : 8);
        EXPECT_EQ(gm->GoldOnTable(), c.potBreaks ? 40 : 32);
        EXPECT_EQ(gm->goldOnTableText->text(), c.potBreaks ? "40" : "32");
        EXPECT_EQ(gm->potBroken->gameObject()->activeSelf(), c.potBreaks);
        EXPECT_EQ(report.finisher, c.finisher);
        // The checkers' own reading of the rules agrees with the settlement.
        EXPECT_EQ(InvariantChecker::CheckSettlement(report), "");
        EXPECT_EQ(InvariantChecker::CheckScores(*gm), "");
        // A late turn end after the round is over changes nothing.
        C(3).End(true, RFT::FromHandAndOkey);
        EXPECT_EQ(RoundScores(), c.expected);
        EXPECT_EQ(C(0).dragsStopped, 1);
        EXPECT_FALSE(C(0).controlsEnabled);
    }
}

TEST_F(SettlementTest, JokerLeftOnARackCountsTheOkeysNumber) {
    LoadAndStart();
    DrainStock();
    Racks({{{}, {"J", "X2"}, {}, {}}});
    C(1).SetRoundState(SE);
    C(1).End(false, RFT::Regular);
    const int okeyNumber = GameManager::LiveContext().Indicator()->StoredNumber() % 13 + 1;
    EXPECT_EQ(GameManager::LiveContext().PlayerRoundScores()[1], okeyNumber + 2);
}

TEST_F(SettlementTest, PenaltyDuringTheRoundStaysInTheRoundsRow) {
    LoadAndStart();
    GameManager::LiveContext().AddPenalty(&C(1));
    EXPECT_EQ(Board().RowTexts(0)[2], "101");
    EXPECT_EQ(Board().TotalTexts()[1], "101");
    Racks({{{"X1"}, {"X7", "X9"}, {}, {"X2"}}});
    C(1).SetRoundState(SE);
    C(2).End(true, RFT::Finished);
    EXPECT_EQ(GameManager::LiveContext().PlayerRoundScores()[1], 117);
    EXPECT_EQ(Board().RowTexts(0)[2], "117");
    EXPECT_EQ(Board().TotalTexts()[1], "117");
}

TEST_F(SettlementTest, PotBreaksOnceAGameAndPaysTheWinner) {
    Load();
    Data().CurrentBet = 1000;
    Profile().CurrentGold = 5000;
    Profile().CurrentRoundCount = 2;
    Start();
    FinishRound(0, RFT::Okey);
    EXPECT_TRUE(gm->IsPotBroken());
    EXPECT_EQ(gm->GoldOnTable(), 4000);
    EXPECT_EQ(gm->potBroken->PlayCount(), 1);
    Press(Board().continueButton);
    Tick();
    // The second special finish of the game leaves the table gold alone.
    FinishRound(0, RFT::FromHandAndOkey);
    EXPECT_EQ(gm->GoldOnTable(), 4000);
    EXPECT_EQ(gm->potBroken->PlayCount(), 1);
    // The user won: the bet of 1000 left at the start, the table's 4000 come in, and the user's
    // card shows it at the game's end.
    EXPECT_EQ(Profile().CurrentGold, 5000 - 1000 + 4000);
    EXPECT_EQ(SeatAt(0).PlayerCard()->GoldString(), "8,000");
    // The celebration hides itself when it is over.
    Seconds(PotBroken::kDuration + 0.5f);
    EXPECT_FALSE(gm->potBroken->gameObject()->activeSelf());
}

// The profile counts the pots the user broke: a game whose pot the user's own finish broke adds
// one when it ends; a pot a computer player broke, or a special finish after the pot is gone,
// adds nothing.
TEST_F(SettlementTest, PotsBrokenCountsOnlyThePotTheUserBroke) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, RFT>> rounds;  // finisher and finish of each round
        int potsBroken;
    };
    const Case cases[] = {
        {"user breaks it", {{0, RFT::Okey}, {1, RFT::Finished}}, 1},
        {"user breaks it by pairs", {{0, RFT::FinishedWithOpenedDoubles}, {0, RFT::Finished}}, 1},
        {"computer breaks it", {{2, RFT::FromHand}, {1, RFT::Finished}}, 0},
        {"user's special finish after a computer broke it", {{3, RFT::Okey}, {0, RFT::FromHandAndOkey}}, 0},
        {"no special finish", {{0, RFT::Finished}, {0, RFT::Finished}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Load();
        Profile().PotsBroken = 4;
        Profile().CurrentRoundCount = static_cast<int>(c.rounds.size());
        Start();
        for (size_t r = 0; r < c.rounds.size(); ++r) {
            FinishRound(c.rounds[r].first, c.rounds[r].second);
            if (r + 1 < c.rounds.size()) {
                EXPECT_EQ(Profile().PotsBroken, 4) << "counted with the game's result, not before";
                Press(Board().continueButton);
                Tick();
            }
        }
        EXPECT_EQ(Profile().GamePlayed, 1);
        EXPECT_EQ(Profile().PotsBroken, 4 + c.potsBroken);
    }
    // Play again starts the next game with nothing broken by the user yet.
    Press(Board().newGameButton);
    Tick();
    EXPECT_FALSE(gm->PotBrokenByUser());
}

TEST_F(SettlementTest, TieForTheLowestTotalGoesToTheUser) {
    Load();
    Profile().CurrentRoundCount = 1;
    Start();
    DrainStock();
    Racks({{{"X1"}, {"X2"}, {"X3"}, {"X4"}}});
    C(2).End(false, RFT::Regular);  // everyone unopened: 202 each
    EXPECT_EQ(GameManager::LiveContext().GetLeadPlayer(), &C(0));
    EXPECT_EQ(Profile().GameWin, 1);
    EXPECT_EQ(Profile().GamePlayed, 1);
    EXPECT_TRUE(Data().HasWonPreviousGame);
    EXPECT_EQ(Profile().CurrentGold, 950 - 10 + 32);
    EXPECT_EQ(SeatAt(0).PlayerCard()->GoldString(), "972");
    EXPECT_EQ(Board().title->text(), CardName(0) + " won the game!");
    EXPECT_TRUE(Board().winBackground->activeSelf());
}

TEST_F(SettlementTest, ExperienceOfAGameGivesAtMostOneLevel) {
    struct Case {
        int level, exp, rounds;
        bool won, okeyLast;
        int level2, exp2, max2;
    };
    const Case cases[] = {
        {1, 40, 3, true, false, 2, 20, 71},   // 18 + 12: one level, 20 of 71
        {7, 125, 3, true, true, 8, 62, 142},  // 18 + 12 + 40
        {1, 45, 11, true, true, 2, 97, 71},   // 102, yet no second level in one game
        {1, 0, 1, false, false, 1, 4, 50},    // a lost one-round game
        {1, 0, 3, false, true, 1, 12, 50},    // the okey bonus is for a win only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " exp " << c.exp << " rounds " << c.rounds);
        TearDown();
        SetUp();
        Load();
        Profile().Level = c.level;
        Profile().CurrentExperience = c.exp;
        Profile().MaxExpThisLevel = GameDynamics::GetTotalXpToNextLevel(c.level);
        Profile().CurrentRoundCount = c.rounds;
        Start();
        PlayGame(std::vector<int>(static_cast<size_t>(c.rounds), c.won ? 0 : 1),
                 c.okeyLast ? RFT::Okey : RFT::Finished);
        EXPECT_EQ(GameManager::LiveContext().GetLeadPlayer() == &C(0), c.won);
        EXPECT_EQ(Profile().Level, c.level2);
        EXPECT_EQ(Profile().CurrentExperience, c.exp2);
        EXPECT_EQ(Profile().MaxExpThisLevel, c.max2);
        EXPECT_EQ(Profile().GamePlayed, 1);
        EXPECT_EQ(Profile().GameWin, c.won ? 1 : 0);
    }
}

// A profile edited to the largest values finishes its game and is saved (the sanitizer build
// aborts on an overflow): the counters and the experience stop at their largest values.
TEST_F(SettlementTest, AGameOnTheLargestStoredValuesSettlesWithoutOverflow) {
    Load();
    Profile().CurrentExperience = INT_MAX;
    Profile().MaxExpThisLevel = INT_MAX;
    Profile().GamePlayed = INT_MAX;
    Profile().GameWin = INT_MAX;
    Profile().CurrentRoundCount = 1;
    Start();
    PlayGame({0}, RFT::Okey);
    EXPECT_EQ(Profile().GamePlayed, INT_MAX);
    EXPECT_EQ(Profile().GameWin, INT_MAX);
    EXPECT_EQ(Profile().Level, 2);
    const PlayerSaveData stored = ProfileStore(dataDir, std::nullopt, "").Load();
    EXPECT_EQ(stored.GamePlayed, INT_MAX);
}

TEST_F(SettlementTest, RoundEndAdvertsFollowTheFortyOneInAHundredRule) {
    // Seeds whose next chance draw of 0..99 is 40 (an advert) and 41 (none). The draw is chance
    // outside the game: it comes from the chance generator and leaves the deals' one alone.
    uint64_t seed40 = 0, seed41 = 0;
    for (uint64_t s = 1; s < 100000 && (!seed40 || !seed41); ++s) {
        engine::Random::Seed(s);
        const int r = engine::ChanceRandom::Range(0, 100);
        if (r == 40 && !seed40) seed40 = s;
        if (r == 41 && !seed41) seed41 = s;
    }
    ASSERT_TRUE(seed40 && seed41);

    Load();
    auto& ads = gm->gameObject()->scene()->Create("Ads").AddComponent<RecordingAds>();
    Profile().CurrentRoundCount = 4;
    Start();
    auto endRound = [&](uint64_t seed) {
        engine::Random::Seed(seed);
        FinishRound(1, RFT::Finished);
        EXPECT_EQ(engine::Random::DrawCount(), 0u);
        return engine::ChanceRandom::DrawCount();
    };
    auto next = [&] {
        Press(Board().continueButton);
        Tick();
    };
    // The first round end of the scene never asks, and draws nothing.
    EXPECT_EQ(endRound(seed40), 0u);
    EXPECT_TRUE(ads.requests.empty());
    EXPECT_TRUE(gm->DoShowAd());
    next();
    // r = 40: an advert, and the chance is used up.
    EXPECT_EQ(endRound(seed40), 1u);
    EXPECT_EQ(ads.requests, (std::vector<int>{100}));
    EXPECT_FALSE(gm->DoShowAd());
    next();
    // The round end after a request never asks.
    EXPECT_EQ(endRound(seed40), 0u);
    EXPECT_EQ(ads.requests.size(), 1u);
    EXPECT_TRUE(gm->DoShowAd());
    next();
    // The end of the game always asks, and leaves the round-end chance as it was.
    endRound(seed41);
    EXPECT_EQ(ads.requests.size(), 2u);
    EXPECT_TRUE(gm->DoShowAd());
    // The chance survives Play again: r = 41 shows nothing and keeps it.
    Press(Board().newGameButton);
    Tick();
    EXPECT_EQ(endRound(seed41), 1u);
    EXPECT_EQ(ads.requests.size(), 2u);
    EXPECT_TRUE(gm->DoShowAd());
}

TEST_F(SettlementTest, RoundAndGameEndsAreReportedToAnalytics) {
    Load();
    auto& analytics = gm->gameObject()->scene()->Create("Analytics").AddComponent<RecordingAnalytics>();
    Profile().CurrentRoundCount = 2;
    Start();
    PlayGame({2, 0}, RFT::Okey);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{
                                    "progression 1 New game | Room 0 | Type Normal | -1",
                                    "design Session_Start -1",  // the service's own first frame
                                    "design End of round: Room 0: Type Normal: Finish Finished -1",
                                    "design End of round: Room 0: Type Normal: Finish Okey -1",
                                    "progression 2 User won | Room 0 | Type Normal | -1",
                                }));
}

}  // namespace
}  // namespace okey::flowtest
