// The live round's store of tile positions: every move takes a tile out of the one place it lies
// and into the next; refused moves change nothing; the projection gives the round's faces.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "game/rules/LiveRound.h"

namespace okey::rules {
namespace {

using Place = LiveRound::Place;

std::vector<int> Reversed() {
    std::vector<int> order(LiveRound::kTiles);
    std::iota(order.rbegin(), order.rend(), 0);
    return order;
}

// Two racks of 4 slots and two discard piles, the stock in reverse id order.
class Store : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(round.AddRack(4), 0);
        ASSERT_EQ(round.AddRack(4), 1);
        ASSERT_EQ(round.AddDiscardPile(), 0);
        ASSERT_EQ(round.AddDiscardPile(), 1);
        ASSERT_TRUE(round.Reset(Reversed()));
    }
    LiveRound round;
};

TEST_F(Store, ResetRefusesAnOrderThatDoesNotNameEveryTileOnce) {
    std::vector<int> twice = Reversed();
    twice[3] = twice[4];
    std::vector<int> outside = Reversed();
    outside[0] = LiveRound::kTiles;
    for (const auto& bad : {twice, outside, std::vector<int>(10, 0)}) {
        EXPECT_FALSE(round.Reset(bad));
        EXPECT_EQ(round.StockOrder(), Reversed());
    }
}

TEST_F(Store, DrawReturnAndIndicatorFollowTheStockOrder) {
    const int first = round.Draw();
    EXPECT_EQ(first, 105);
    EXPECT_TRUE(round.SetIndicator(first));
    const int second = round.Draw();
    EXPECT_EQ(round.Where(second).place, Place::Hand);
    // Only the tile drawn last goes back, on top of the stock.
    EXPECT_FALSE(round.ReturnToStock(first));
    EXPECT_TRUE(round.ReturnToStock(second));
    EXPECT_EQ(round.StockLeft(), LiveRound::kTiles - 1);
    EXPECT_EQ(round.Draw(), second);
    // Undrawn tiles only may be exchanged.
    EXPECT_FALSE(round.SwapInStock(0, 10));
    EXPECT_TRUE(round.SwapInStock(2, 10));
    EXPECT_EQ(round.StockOrder()[2], 95);
    EXPECT_EQ(round.Where(95).index, 2);
    EXPECT_TRUE(round.Consistent());
    while (round.Draw() != LiveRound::kNone) {
    }
    EXPECT_EQ(round.StockLeft(), 0);
    EXPECT_TRUE(round.Consistent());
}

TEST_F(Store, EveryMoveLeavesTheTileInExactlyOnePlace) {
    round.SetIndicator(round.Draw());
    std::vector<int> hand;
    for (int i = 0; i < 8; ++i) hand.push_back(round.Draw());
    // A table of moves, each checked for the place it leaves the tile in.
    struct Step {
        const char* what;
        bool (*move)(LiveRound&, const std::vector<int>&);
        int tile;
        Place place;
    };
    const Step steps[] = {
        {"onto a rack", [](LiveRound& r, const std::vector<int>& h) { return r.PutOnRack(h[0], 0, 1, 2); }, 0,
         Place::Rack},
        {"within the rack", [](LiveRound& r, const std::vector<int>&) { return r.MoveOnRack(0, 1, 2, 0); }, 0,
         Place::Rack},
        {"rack to discard", [](LiveRound& r, const std::vector<int>& h) { return r.Discard(h[0], 1); }, 0,
         Place::Discard},
        {"taken discard", [](LiveRound& r, const std::vector<int>& h) { return r.TakeDiscard(1) == h[0]; }, 0,
         Place::Hand},
        {"onto the other rack",
         [](LiveRound& r, const std::vector<int>& h) { return r.PutOnRack(h[0], 1, 0, 3); }, 0, Place::Rack},
        {"a set from two racks",
         [](LiveRound& r, const std::vector<int>& h) {
             r.PutOnRack(h[1], 0, 0, 0);
             return r.LaySet(SetType::Repetitive, {h[0], h[1], h[2]}, 4, 1) == 0;
         },
         0, Place::Table},
        {"added at the head", [](LiveRound& r, const std::vector<int>& h) { return r.AddToSet(0, h[3], 0); },
         3, Place::Table},
        {"swapped for the head",
         [](LiveRound& r, const std::vector<int>& h) { return r.SwapInSet(0, 0, h[4]) == h[3]; }, 3,
         Place::Hand},
        {"put pile", [](LiveRound& r, const std::vector<int>& h) { return r.PutOnPutPile(h[3]); }, 3,
         Place::PutPile},
        {"put pile to rack",
         [](LiveRound& r, const std::vector<int>& h) { return r.PutOnRack(h[3], 0, 0, 1); }, 3, Place::Rack},
        {"picked up", [](LiveRound& r, const std::vector<int>& h) { return r.TakeFromRack(h[3]); }, 3,
         Place::Hand},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_TRUE(step.move(round, hand));
        EXPECT_EQ(round.Where(hand[static_cast<size_t>(step.tile)]).place, step.place);
        EXPECT_TRUE(round.Consistent());
    }
    // The set lost its head to the swap and its later tiles were renumbered.
    EXPECT_EQ(round.TableSets()[0].tiles, (std::vector<int>{hand[4], hand[0], hand[1], hand[2]}));
    EXPECT_EQ(round.Where(hand[2]).index, 3);
    EXPECT_EQ(round.RackTileCount(0), 0);
    EXPECT_EQ(round.RackTileCount(1), 0);
}

TEST_F(Store, RefusedMovesChangeNothing) {
    const int a = round.Draw();
    const int b = round.Draw();
    ASSERT_TRUE(round.PutOnRack(a, 0, 0, 0));
    ASSERT_TRUE(round.Discard(b, 0));
    const uint64_t rackVersion = round.RackVersion(0);
    const RoundState before = round.Project({0, 1, -1, -1}, {0, 1, -1, -1});
    EXPECT_FALSE(round.PutOnRack(b, 0, 0, 0));  // slot taken
    EXPECT_FALSE(round.PutOnRack(b, 0, 2, 0));  // no third row
    EXPECT_FALSE(round.PutOnRack(b, 0, 0, 4));  // past the row
    EXPECT_FALSE(round.PutOnRack(b, 7, 0, 0));  // no such rack
    EXPECT_FALSE(round.PutOnRack(LiveRound::kTiles, 0, 0, 1));
    EXPECT_FALSE(round.MoveOnRack(0, 0, 1, 2));  // empty source
    EXPECT_FALSE(round.TakeFromRack(b));         // not on a rack
    EXPECT_FALSE(round.RemoveDiscard(a, 0));     // not on that pile
    EXPECT_FALSE(round.RemoveDiscard(b, 1));
    EXPECT_EQ(round.TakeDiscard(1), LiveRound::kNone);
    EXPECT_EQ(round.LaySet(SetType::Repetitive, {a, a}, 0, 0), LiveRound::kNone);
    EXPECT_FALSE(round.AddToSet(0, a, 0));  // no set yet
    // A rearrangement must hold exactly the rack's tiles.
    EXPECT_FALSE(round.ArrangeRack(0, {std::vector<int>{-1, -1, -1, -1}, std::vector<int>{-1, -1, -1, -1}}));
    EXPECT_FALSE(round.ArrangeRack(0, {std::vector<int>{-1, -1, -1, b}, std::vector<int>{-1, -1, -1, -1}}));
    EXPECT_FALSE(round.ArrangeRack(0, {std::vector<int>{a, -1, -1}, std::vector<int>{-1, -1, -1, -1}}));
    EXPECT_EQ(round.RackVersion(0), rackVersion);
    EXPECT_EQ(round.Project({0, 1, -1, -1}, {0, 1, -1, -1}), before);
    EXPECT_TRUE(round.ArrangeRack(0, {std::vector<int>{-1, -1, -1, -1}, std::vector<int>{-1, a, -1, -1}}));
    EXPECT_EQ(round.Where(a).row, 1);
    EXPECT_EQ(round.Where(a).index, 1);
    EXPECT_NE(round.RackVersion(0), rackVersion);
    EXPECT_TRUE(round.Consistent());
}

TEST_F(Store, ADiscardTakenOutOfTheMiddleRenumbersThoseAboveIt) {
    std::vector<int> tiles;
    for (int i = 0; i < 3; ++i) {
        tiles.push_back(round.Draw());
        round.Discard(tiles.back(), 0);
    }
    EXPECT_TRUE(round.RemoveDiscard(tiles[1], 0));
    EXPECT_EQ(round.Discards(0), (std::vector<int>{tiles[0], tiles[2]}));
    EXPECT_EQ(round.Where(tiles[2]).index, 1);
    EXPECT_EQ(round.TakeDiscard(0), tiles[2]);
    EXPECT_TRUE(round.Consistent());
}

TEST_F(Store, ProjectionGivesTheFacesOfEveryPlace) {
    round.SetIndicator(round.Draw());  // id 105: a joker
    const int r1 = round.Draw();       // 104: the other joker
    const int y13 = round.Draw();      // 103: yellow 13 of the second copy
    const int discard = round.Draw();  // 102
    round.PutOnRack(r1, 1, 1, 3);
    round.PutOnRack(y13, 1, 0, 0);
    round.Discard(discard, 0);
    ASSERT_TRUE(round.GrowRack(1));
    const int a = round.Draw(), b = round.Draw(), c = round.Draw();
    round.LaySet(SetType::SequentialDescending, {a, b, c}, 2, 0);
    const RoundState state = round.Project({1, -1, -1, -1}, {-1, 0, -1, -1});
    EXPECT_EQ(state.indicator, TileOfId(105));
    ASSERT_EQ(state.stock.size(), static_cast<size_t>(LiveRound::kTiles - 7));
    EXPECT_EQ(state.stock.back(), TileOfId(98));  // the next tile drawn is the last
    EXPECT_EQ(state.stock.front(), TileOfId(0));
    EXPECT_EQ(state.seats[0].rack.rows[0].size(), 5u);
    EXPECT_EQ(state.seats[0].rack.rows[1][3], TileOfId(104));
    EXPECT_EQ(state.seats[0].rack.rows[0][0], TileOfId(103));
    EXPECT_EQ(state.seats[0].rack.TileCount(), 2);
    EXPECT_TRUE(state.seats[2].rack.rows[0].empty());
    EXPECT_EQ(state.seats[1].discards, std::vector<TileFace>{TileOfId(102)});
    ASSERT_EQ(state.table.size(), 1u);
    EXPECT_EQ(state.table[0].tiles, (std::vector<TileFace>{TileOfId(101), TileOfId(100), TileOfId(99)}));
    EXPECT_EQ(state.table[0].row, 2);
    EXPECT_EQ(state.table[0].type, SetType::SequentialDescending);
    // Every tile drawn lies somewhere; one more drawn is in the hand, which the projection leaves out.
    EXPECT_EQ(state.TileCount(), LiveRound::kTiles);
    round.Draw();
    EXPECT_EQ(round.Project({1, -1, -1, -1}, {-1, 0, -1, -1}).TileCount(), LiveRound::kTiles - 1);
}

}  // namespace
}  // namespace okey::rules
