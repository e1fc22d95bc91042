// The table checks themselves: each broken invariant is reported, naming the tile or the score.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "game/model/SetManager.h"
#include "game/model/TileSet.h"

namespace okey::flowtest {
namespace {

using ::testing::HasSubstr;

TEST_F(FlowTest, CheckerNamesATileInTwoPlacesOrInNone) {
    LoadAndStart();
    ASSERT_EQ(InvariantChecker::Check(*gm), "");
    // The next stock tile also put on a rack: it is in two places.
    TilePile& pile = *GameManager::LiveContext().Pile();
    Tile* next = pile.Tiles()[static_cast<size_t>(pile.Index())];
    Rack(2).RegisterTile(next, false);
    EXPECT_THAT(InvariantChecker::CheckTiles(*gm),
                HasSubstr(InvariantChecker::TileName(next) + " (stock tile " + std::to_string(pile.Index()) +
                          ") is in the stock, rack 2"));
    Rack(2).UnregisterTile(next, false);
    EXPECT_EQ(InvariantChecker::CheckTiles(*gm), "");
    // A tile taken off a rack and put nowhere is lost.
    Tile* lost = Rack(1).Tiles()[0][0] ? Rack(1).Tiles()[0][0] : Rack(1).Tiles()[1][0];
    ASSERT_NE(lost, nullptr);
    Rack(1).UnregisterTile(lost, true);
    EXPECT_THAT(InvariantChecker::Check(*gm), HasSubstr(InvariantChecker::TileName(lost)));
    EXPECT_THAT(InvariantChecker::Check(*gm), HasSubstr("is nowhere"));
    EXPECT_THAT(InvariantChecker::Check(*gm), HasSubstr("game 1, round 1, turn 0"));
}

TEST_F(FlowTest, CheckerNamesASetThatDisagreesWithItsTiles) {
    LoadAndStart();
    const std::vector<TileSet*>& sets = SetManager::GetSets(Rack(0).SetManagerKey());
    ASSERT_FALSE(sets.empty());
    Tile* member = sets.front()->Tiles().front();
    TileSet* own = member->Set;
    member->Set = nullptr;
    EXPECT_THAT(InvariantChecker::CheckTiles(*gm), HasSubstr("of a set on rack 0 points to another set"));
    member->Set = own;
    EXPECT_EQ(InvariantChecker::CheckTiles(*gm), "");
}

TEST_F(FlowTest, CheckerNamesAScoreThatDoesNotAddUp) {
    LoadAndStart();
    GameManager::LiveContext().AddPenalty(&C(3));
    EXPECT_EQ(InvariantChecker::CheckScores(*gm), "");
    // The table showing another number than the seat's score.
    Board().SetPoints(3, 55, 55);
    EXPECT_THAT(InvariantChecker::CheckScores(*gm), HasSubstr("shows '55' for seat 3 during the round"));
    EXPECT_THAT(InvariantChecker::CheckScores(*gm),
                HasSubstr("total for seat 3 shows '55', the total is 101"));
}

TEST_F(FlowTest, CheckerRecomputesASettledRound) {
    LoadAndStart();
    GameManager::RoundReport report;
    gm->onRoundSettled = [&](const GameManager::RoundReport& r) { report = r; };
    FinishRound(2, RFT::Okey);
    ASSERT_EQ(InvariantChecker::CheckSettlement(report), "");
    report.seats[1].score += 1;
    EXPECT_THAT(InvariantChecker::CheckSettlement(report),
                HasSubstr("seat 1 scored 405, the rules give 404"));
}

}  // namespace
}  // namespace okey::flowtest
