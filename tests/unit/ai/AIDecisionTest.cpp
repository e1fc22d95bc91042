// The computer player's decisions: which discard it takes, when it opens, what it lays down, how
// its turn ends and when it is fined for a discard. Seat 1 plays; its supplier is seat 0, seat 3
// lays test sets on the table. Indicator yellow 7, so the okey is yellow 8.
#include <algorithm>

#include "AIFixture.h"

namespace okey::aitest {
namespace {

// Worth 128 in three runs (black and red 10-13, blue 11-13), with two tiles that fit nothing.
const std::vector<Face> kSerialOpener = {K(10), K(11), K(12), K(13), R(10), R(11), R(12),
                                         R(13), B(11), B(12), B(13), Y(2),  B(5)};
// The same without blue 13: 92 in runs, short of 101; blue 13 completes the third run.
const std::vector<Face> kSerialOneShort = {K(10), K(11), K(12), K(13), R(10), R(11),
                                           R(12), R(13), B(11), B(12), Y(2),  B(5)};
// Five pairs and two single tiles, no run or group among them.
const std::vector<Face> kFivePairs = {R(3),  R(3),  B(7),  B(7),  K(9), K(9),
                                      Y(11), Y(11), R(12), R(12), K(2), B(5)};
// Four pairs and a red 5 that a discarded red 5 would make the fifth.
const std::vector<Face> kFourPairsAndRed5 = {R(3), R(3), B(7), B(7), K(9), K(9), Y(11), Y(11), R(5), K(1)};

struct DrawCase {
    const char* name;
    RS state;
    std::vector<Face> rack;
    Face discard;
    int stock;
    bool redRunOnTable;  // red 5-6-7 lies on the table (red 4 and red 8 fit)
    bool pairOnTable;    // somebody has opened by pairs
    bool dummy;
    bool kept;
};

class DrawDecision : public AITable, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawDecision, KeepsTheDiscardOnlyWhenItHelpsNow) {
    const DrawCase& c = GetParam();
    if (c.redRunOnTable) OpenOnTable(3, {R(5), R(6), R(7)}, SetManager::SortType::Serial);
    if (c.pairOnTable) OpenOnTable(3, {K(6), K(6)}, SetManager::SortType::Double);
    Give(1, c.rack);
    Tile* discard = Discard(0, c.discard);
    SetStock(c.stock);
    Ready();
    TestAI& ai = AI(1);
    ai.SetRoundState(c.state);
    ai.SetTurnState(TS::Began);
    ai.isDummy = c.dummy;
    const int rackBefore = Rack(1).TileCount();

    ai.DrawTile();

    EXPECT_EQ(Rack(1).TileCount(), rackBefore + 1);
    if (c.kept) {
        EXPECT_EQ(ai.TurnState(), TS::DrawedFromDrop);
        EXPECT_EQ(ai.DrawedTile(), discard);
        EXPECT_TRUE(RackHolds(1, discard));
        EXPECT_EQ(SeatAt(0).DropPile()->Count(), 0);
        EXPECT_EQ(model.pile->RemainingTileCount(), c.stock);
    } else {
        EXPECT_EQ(ai.TurnState(), TS::DrawedFromPile);
        EXPECT_FALSE(RackHolds(1, discard));
        EXPECT_NE(ai.DrawedTile(), discard);
        EXPECT_TRUE(RackHolds(1, ai.DrawedTile()));
        // The discard is back on top of the supplier's pile; the stock gave one tile.
        EXPECT_EQ(SeatAt(0).DropPile()->Peek(), discard);
        EXPECT_EQ(SeatAt(0).DropPile()->Count(), 1);
        EXPECT_EQ(model.pile->RemainingTileCount(), c.stock - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawDecision,
    ::testing::Values(
        // An opened player always takes an okey (it always fits) and anything that fits the table.
        DrawCase{
            "OpenedTakesOkey", RS::OpenBySerials, {K(2), B(5), Y(10)}, Okey(), 40, false, false, false, true},
        DrawCase{"PairOpenedTakesOkey",
                 RS::OpenByDoubles,
                 {K(2), B(5), Y(10)},
                 Okey(),
                 40,
                 false,
                 false,
                 false,
                 true},
        DrawCase{"OpenedTakesTableFit",
                 RS::OpenBySerials,
                 {K(2), B(5), Y(10)},
                 R(8),
                 40,
                 true,
                 false,
                 false,
                 true},
        DrawCase{
            "NotOpenLeavesTableFit", RS::NotOpen, {K(2), B(5), Y(10)}, R(8), 40, true, false, false, false},
        DrawCase{
            "DummyNeverTakes", RS::OpenBySerials, {K(2), B(5), Y(10)}, Okey(), 40, false, false, true, false},
        // Not opened: a discard that lifts the serial arrangement to 101 is taken only at 13 or fewer.
        DrawCase{"SerialOpenerAt14", RS::NotOpen, kSerialOneShort, B(13), 14, false, false, false, false},
        DrawCase{"SerialOpenerAt13", RS::NotOpen, kSerialOneShort, B(13), 13, false, false, false, true},
        // Opened by serial sets: a discard that completes a run is taken whatever the stock.
        DrawCase{"OpenedCompletesRun",
                 RS::OpenBySerials,
                 {B(11), B(12), K(2), Y(4)},
                 B(13),
                 40,
                 false,
                 false,
                 false,
                 true},
        // Not opened: a discard that makes the fifth pair is taken only at 13 or fewer.
        DrawCase{"FifthPairAt14", RS::NotOpen, kFourPairsAndRed5, R(5), 14, false, false, false, false},
        DrawCase{"FifthPairAt13", RS::NotOpen, kFourPairsAndRed5, R(5), 13, false, false, false, true},
        // Opened by serial sets: a discard that makes a pair is taken only once pairs are on the table.
        DrawCase{"SerialOpenedPairWithoutPairsOpened",
                 RS::OpenBySerials,
                 {R(5), K(2), Y(10), B(12)},
                 R(5),
                 40,
                 false,
                 false,
                 false,
                 false},
        DrawCase{"SerialOpenedPairAfterPairsOpened",
                 RS::OpenBySerials,
                 {R(5), K(2), Y(10), B(12)},
                 R(5),
                 40,
                 false,
                 true,
                 false,
                 true},
        DrawCase{"PairOpenedTakesPair",
                 RS::OpenByDoubles,
                 {R(5), K(2), Y(10), B(12)},
                 R(5),
                 40,
                 false,
                 false,
                 false,
                 true}),
    [](const ::testing::TestParamInfo<DrawCase>& p) { return std::string(p.param.name); });

struct OpenCase {
    const char* name;
    std::vector<Face> rack;
    int stock;
    RS expectedState;
    int tilesLeft;
    int tableSets;
};

class OpenDecision : public AITable, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenDecision, OpensSeriallyAt13OrFewerAndByPairsAnyTime) {
    const OpenCase& c = GetParam();
    Give(1, c.rack);
    SetStock(c.stock);
    Ready();
    TestAI& ai = AI(1);
    ai.SetTurnState(TS::DrawedFromPile);

    const bool acted = ai.TryToOpen();

    EXPECT_EQ(acted, c.expectedState != RS::NotOpen);
    EXPECT_EQ(ai.RoundState(), c.expectedState);
    EXPECT_EQ(Rack(1).TileCount(), c.tilesLeft);
    EXPECT_EQ(static_cast<int>(TableSets().size()), c.tableSets);
    EXPECT_EQ(model.table->DoubleHasBeenOpened(), c.expectedState == RS::OpenByDoubles);
    EXPECT_TRUE(gm->turnEnds.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenDecision,
                         ::testing::Values(OpenCase{"SerialAt14", kSerialOpener, 14, RS::NotOpen, 13, 0},
                                           OpenCase{"SerialAt13", kSerialOpener, 13, RS::OpenBySerials, 2, 3},
                                           OpenCase{"SerialAt5", kSerialOpener, 5, RS::OpenBySerials, 2, 3},
                                           OpenCase{"PairsAt60", kFivePairs, 60, RS::OpenByDoubles, 2, 5},
                                           OpenCase{"PairsAt14", kFivePairs, 14, RS::OpenByDoubles, 2, 5},
                                           OpenCase{"PairsAt5", kFivePairs, 5, RS::OpenByDoubles, 2, 5}),
                         [](const ::testing::TestParamInfo<OpenCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(AITable, SerialOpenerLaysPairsOnlyAfterSomebodyOpenedPairs) {
    Give(1, {R(5), R(5), K(2), Y(10)});
    SetStock(30);
    Ready();
    TestAI& ai = AI(1);
    ai.SetRoundState(RS::OpenBySerials);
    ai.SetTurnState(TS::DrawedFromPile);

    EXPECT_TRUE(ai.TryToOpen());
    EXPECT_EQ(Rack(1).TileCount(), 4) << "no pair may go to the table before anybody opened by pairs";
    EXPECT_TRUE(TableSets().empty());

    OpenOnTable(3, {K(6), K(6)}, SetManager::SortType::Double);
    EXPECT_TRUE(ai.TryToOpen());
    EXPECT_EQ(Rack(1).TileCount(), 2);
    EXPECT_EQ(TableSets().size(), 2u);
    EXPECT_EQ(ai.RoundState(), RS::OpenBySerials);
}

struct FinishCase {
    const char* name;
    RS stateBefore;
    std::vector<Face> rack;
    RS otherSeatState;  // seat 2's state
    Finish expected;
};

class FinishByOpening : public AITable, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishByOpening, EmptyingTheRackEndsTheRoundWithTheRightType) {
    const FinishCase& c = GetParam();
    Give(1, c.rack);
    SetStock(13);
    Ready();
    AI(1).SetRoundState(c.stateBefore);
    AI(1).SetTurnState(TS::DrawedFromPile);
    AI(2).SetRoundState(c.otherSeatState);

    EXPECT_TRUE(AI(1).TryToOpen());

    EXPECT_EQ(Rack(1).TileCount(), 0);
    ASSERT_EQ(gm->turnEnds.size(), 1u);
    EXPECT_EQ(gm->turnEnds[0].controller, &AI(1));
    EXPECT_TRUE(gm->turnEnds[0].finished);
    EXPECT_EQ(gm->turnEnds[0].type, c.expected);
    EXPECT_EQ(AI(1).TurnState(), TS::Waiting);
}

const std::vector<Face> kAllRuns = {K(10), K(11), K(12), K(13), R(10), R(11),
                                    R(12), R(13), B(11), B(12), B(13)};
const std::vector<Face> kAllPairs = {R(3), R(3), B(7), B(7), K(9), K(9), Y(11), Y(11), R(12), R(12)};

INSTANTIATE_TEST_SUITE_P(
    Cases, FinishByOpening,
    ::testing::Values(
        FinishCase{"SerialFromHand", RS::NotOpen, kAllRuns, RS::NotOpen, Finish::FromHand},
        FinishCase{"SerialAfterOthersOpened", RS::NotOpen, kAllRuns, RS::OpenByDoubles, Finish::Finished},
        FinishCase{"PairsFromHand", RS::NotOpen, kAllPairs, RS::NotOpen, Finish::FromHand},
        FinishCase{"PairsAfterOthersOpened", RS::NotOpen, kAllPairs, RS::OpenBySerials,
                   Finish::FinishedWithOpenedDoubles},
        // Opened in an earlier turn: the last sets make a plain finish, nobody else opened or not.
        FinishCase{
            "SerialOpenedEarlier", RS::OpenBySerials, {K(10), K(11), K(12)}, RS::NotOpen, Finish::Finished}),
    [](const ::testing::TestParamInfo<FinishCase>& p) { return std::string(p.param.name); });

struct DropCase {
    const char* name;
    RS state;
    std::vector<Face> rack;
    bool redRunOnTable;
    bool finished;
    Finish expected;
    int penalty;
};

class DropDecision : public AITable, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropDecision, DiscardEndsTheTurnAndFinesATileThatFitsTheTable) {
    const DropCase& c = GetParam();
    if (c.redRunOnTable) OpenOnTable(3, {R(5), R(6), R(7)}, SetManager::SortType::Serial);
    Give(1, c.rack);
    SetStock(30);
    Ready();
    AI(1).SetRoundState(c.state);
    AI(1).SetTurnState(TS::DrawedFromPile);
    const int scoreBefore = GameManager::LiveContext().PlayerRoundScores()[1];

    AI(1).DropTile();

    EXPECT_EQ(SeatAt(1).DropPile()->Count(), 1);
    ASSERT_EQ(gm->turnEnds.size(), 1u);
    EXPECT_EQ(gm->turnEnds[0].finished, c.finished);
    EXPECT_EQ(gm->turnEnds[0].type, c.expected);
    EXPECT_EQ(GameManager::LiveContext().PlayerRoundScores()[1] - scoreBefore, c.penalty);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DropDecision,
    ::testing::Values(
        DropCase{"LastTileOkey", RS::OpenBySerials, {Okey()}, false, true, Finish::Okey, 0},
        DropCase{"LastTileOkeyAfterPairs", RS::OpenByDoubles, {Okey()}, false, true, Finish::Okey, 0},
        DropCase{"LastTileSerialOpener", RS::OpenBySerials, {K(4)}, false, true, Finish::Finished, 0},
        DropCase{"LastTilePairOpener",
                 RS::OpenByDoubles,
                 {K(4)},
                 false,
                 true,
                 Finish::FinishedWithOpenedDoubles,
                 0},
        // Both tiles fit the table: whichever goes, the discard is fined, and the turn passes on.
        DropCase{"PuttableDiscardFined",
                 RS::OpenBySerials,
                 {R(8), R(4)},
                 true,
                 false,
                 Finish::Regular,
                 GameManager::kPenalty},
        // A tile that fits nothing goes first, unfined.
        DropCase{"UnputtableDiscardFree", RS::OpenBySerials, {R(8), K(2)}, true, false, Finish::Regular, 0}),
    [](const ::testing::TestParamInfo<DropCase>& p) { return std::string(p.param.name); });

// A tile that replaces an okey on the table wins that okey back; the phase returns to opening, so
// the okey completes a new run in the same turn instead of being put back on the table.
TEST_F(AITable, OkeyWonFromTheTableOpensANewSetInTheSameTurn) {
    OpenOnTable(3, {R(5), Okey(), R(7)}, SetManager::SortType::Serial);
    const std::vector<Tile*> mine = Give(1, {R(6), B(9), B(10), K(2), Y(4)});
    SetStock(30);
    Ready();
    AI(1).SetRoundState(RS::OpenBySerials);

    AI(1).OnFirstTurnInRound();
    ASSERT_TRUE(RunUntilTurnEnd());

    EXPECT_EQ(gm->turnEnds.back().type, Finish::Regular);
    const auto sets = TableSets();
    ASSERT_EQ(sets.size(), 2u);
    // The first row now holds red 5, 6, 7; the okey lies with blue 9 and 10.
    const auto has = [](const TileSet* s, const Tile* t) {
        return std::find(s->Tiles().begin(), s->Tiles().end(), t) != s->Tiles().end();
    };
    EXPECT_TRUE(has(sets[0], mine[0]));
    ASSERT_EQ(sets[1]->Size(), 3);
    EXPECT_TRUE(has(sets[1], mine[1]));
    EXPECT_TRUE(has(sets[1], mine[2]));
    EXPECT_EQ(std::count_if(sets[1]->Tiles().begin(), sets[1]->Tiles().end(),
                            [](const Tile* t) { return t->IsOkey(); }),
              1);
    EXPECT_EQ(Rack(1).TileCount(), 1);
}

}  // namespace
}  // namespace okey::aitest
