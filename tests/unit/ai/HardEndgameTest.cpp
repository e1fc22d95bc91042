// The hard player's choices once it has opened, over views built by hand: when an okey goes to the
// table, when the rack can finish with an okey discard, which leftover it keeps for the table, and
// when it lays its further sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/players/HardEndgame.h"

namespace okey::hard {
namespace {

using C = TileEColor;
using rules::OpenState;

RackTile T(C c, int n, bool fits = false) {
    return RackTile{FaceIndex(c, n), false, fits};
}
RackTile Ok() {
    return RackTile{0, true, true};
}

View Opened(std::vector<RackTile> rack, int stock = 12) {
    View v;
    v.rack = std::move(rack);
    v.unseen.fill(2);
    v.unseenOkeys = 2;
    v.opened = OpenState::OpenBySerials;
    v.stockCount = stock;
    for (const RackTile& t : v.rack) {
        if (t.okey) {
            --v.unseenOkeys;
        } else {
            if (v.unseen[static_cast<size_t>(t.face)] > 0) --v.unseen[static_cast<size_t>(t.face)];
            if (t.fitsTable) v.fitsTable[static_cast<size_t>(t.face)] = true;
        }
    }
    return v;
}

TEST(HardEndgame, WhenAnOkeyGoesToTheTable) {
    struct Case {
        const char* name;
        int stock, okeys, realTiles;
        bool lay;
    };
    const std::vector<Case> cases = {
        {"the last okey waits for an okey finish while several real tiles remain", 12, 1, 3, false},
        {"one real tile left: laying the okey and discarding it ends the round", 12, 1, 1, true},
        {"no real tile left: the okey is the finishing discard", 12, 1, 0, false},
        {"of two okeys one may go", 12, 2, 4, true},
        {"last turn before the stock runs out: an okey on the rack would count its penalty", 2, 1, 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayOkeyOnTable(Opened({}, c.stock), c.okeys, c.realTiles), c.lay) << c.name;
}

TEST(HardEndgame, OkeyFinishNeedsEveryRealTileLaid) {
    struct Case {
        const char* name;
        std::vector<RackTile> rack;
        bool possible;
        size_t sets;
    };
    const std::vector<Case> cases = {
        {"a run and a tile that fits: both go, the okey is discarded",
         {T(C::Red, 5), Ok(), T(C::Red, 6), T(C::Red, 7), T(C::Yellow, 9, true)},
         true,
         1},
        {"a leftover that fits nowhere",
         {T(C::Red, 5), T(C::Red, 6), T(C::Red, 7), T(C::Yellow, 9), Ok()},
         false,
         0},
        {"only tiles that fit the table", {T(C::Blue, 2, true), Ok()}, true, 0},
        {"two copies of one fitting face: the second may find its place taken",
         {T(C::Blue, 2, true), T(C::Blue, 2, true), Ok()},
         false,
         0},
        {"two okeys: one goes to the table first", {T(C::Blue, 2, true), Ok(), Ok()}, false, 0},
        {"no okey", {T(C::Blue, 2, true)}, false, 0},
    };
    for (const Case& c : cases) {
        const View v = Opened(c.rack);
        const OkeyFinish finish = FindOkeyFinish(v);
        EXPECT_EQ(finish.possible, c.possible) << c.name;
        EXPECT_EQ(finish.sets.size(), c.sets) << c.name;
        for (const auto& set : finish.sets)
            for (const int i : set) EXPECT_FALSE(v.rack[static_cast<size_t>(i)].okey) << c.name;
    }
}

TEST(HardEndgame, KeepsTheLeftoverBesideATableRun) {
    // The table takes R4 (a run R5 R6 R7 lies there): R3 fits once an R4 is laid, B3 has no such
    // hope. Everything else being equal, B3 goes.
    View v = Opened({T(C::Red, 3), T(C::Blue, 3), T(C::Black, 9), T(C::Black, 10), T(C::Black, 11)});
    v.fitsTable[static_cast<size_t>(FaceIndex(C::Red, 4))] = true;
    EXPECT_GT(OpenedLeftoverKeep(v, v.rack[0], 0.0f), OpenedLeftoverKeep(v, v.rack[1], 0.0f));
    EXPECT_EQ(ChooseDiscard(v), 1);
    // With both R4 seen elsewhere the hope is gone: the two 3s weigh the same again.
    v.unseen[static_cast<size_t>(FaceIndex(C::Red, 4))] = 0;
    EXPECT_EQ(OpenedLeftoverKeep(v, v.rack[0], 0.0f), OpenedLeftoverKeep(v, v.rack[1], 0.0f));
}

TEST(HardEndgame, LastTurnDiscardsByPoints) {
    // Y12 Y13 wait for Y11 while turns remain, so the lone K2 goes; on the last turn before the
    // stock runs out nothing more can join them and the 13 counts most.
    View v = Opened(
        {T(C::Yellow, 12), T(C::Yellow, 13), T(C::Black, 2), T(C::Red, 7), T(C::Red, 8), T(C::Red, 9)});
    EXPECT_EQ(ChooseDiscard(v), 2);
    v.stockCount = 2;
    EXPECT_EQ(ChooseDiscard(v), 1);
}

TEST(HardEndgame, OpenedByPairsWeighsPointsTwice) {
    // The rack counts double: a 13 that waits for its one unseen twin goes before a 2 that can no
    // longer pair.
    View v = Opened({T(C::Red, 3), T(C::Red, 3), T(C::Black, 13), T(C::Blue, 2)});
    v.opened = OpenState::OpenByDoubles;
    v.unseen[static_cast<size_t>(FaceIndex(C::Blue, 2))] = 0;
    v.unseen[static_cast<size_t>(FaceIndex(C::Black, 13))] = 1;
    EXPECT_EQ(ChooseDiscard(v), 2);
    // A 2 with its twin still unseen is worth more than a dead one.
    const RackTile live = T(C::Yellow, 2);
    EXPECT_GT(PairLeftoverKeep(v, live), PairLeftoverKeep(v, v.rack[3]));
}

TEST(HardEndgame, TakesADiscardForLaterWhileTheRoundGoesOn) {
    struct Case {
        const char* name;
        int stock, takenBefore, unopened;
        RackTile offered;
        bool take;
    };
    // R5 waits for a neighbour; K2 and Y3 are the rack's dead weight.
    const std::vector<Case> cases = {
        {"a tile beside R5 is kept over a dead tile", 12, 0, 0, T(C::Red, 6), true},
        {"a dead 13 would go straight back", 12, 0, 0, T(C::Red, 13), false},
        {"last turn: nothing taken for later", 2, 0, 0, T(C::Red, 6), false},
        {"enough discards taken this round", 12, 8, 0, T(C::Red, 6), false},
        {"an opponent has not opened: the stock must shrink", 12, 0, 1, T(C::Red, 6), false},
    };
    for (const Case& c : cases) {
        View v = Opened(
            {T(C::Red, 5), T(C::Black, 2), T(C::Yellow, 3), T(C::Blue, 7), T(C::Blue, 8), T(C::Blue, 9)},
            c.stock);
        v.discardsTakenOpened = c.takenBefore;
        v.opponentsUnopened = c.unopened;
        EXPECT_EQ(TakeForLater(v, c.offered), c.take) << c.name;
        EXPECT_EQ(WantDiscard(v, c.offered), c.take) << c.name;
    }
}

}  // namespace
}  // namespace okey::hard
