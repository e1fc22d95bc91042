// The stock: the single-cycle shuffle, the round reset, drawing, the return flight and the okey
// moved to the top.
#include <numeric>

#include "ModelFixture.h"
#include "engine/core/Layers.h"
#include "engine/render/WorldText.h"
#include "game/model/Utility.h"

namespace okey::test {
namespace {

// Tests Utility::Shuffle by itself, then the stock that relies on it: reset, drawing to the last
// tile, returning a tile and bringing an okey to the top. Reseeding engine::Random makes a shuffle
// repeatable, which lets one test predict a reset by shuffling a copy. Returning a tile is a
// flight, not an instant change: the stock stays locked and listens to the tile's NotifyOnAnimEnd
// until the tile lands, is drawn again or is sent elsewhere. The tests therefore step time with
// Frames or run it out with Settle before they look at the result.
TEST(Shuffle, NoElementKeepsItsPlaceAndTheResultIsOneCycle) {
    for (int n : {2, 3, 5, 17, 106}) {
        for (uint64_t seed = 1; seed <= 50; ++seed) {
            engine::Random::Seed(seed);
            std::vector<int> a(static_cast<size_t>(n));
            // Starting from a[i] = i, the shuffled vector is itself the permutation, so a[at]
            // gives the next position to visit.
            std::iota(a.begin(), a.end(), 0);
            Utility::Shuffle(a);
            // Follow the permutation from 0: a single cycle visits every position before returning.
            int steps = 0;
            int at = 0;
            // For n = 3, {1, 2, 0} walks 0, 1, 2, 0 in three steps and passes, while {1, 0, 2} is
            // back at 0 after two and fails. The bound on steps ends a walk that never returns to
            // 0.
            do {
                EXPECT_NE(a[static_cast<size_t>(at)], at);
                at = a[static_cast<size_t>(at)];
                ++steps;
            } while (at != 0 && steps <= n);
            EXPECT_EQ(steps, n) << "n " << n << " seed " << seed;
        }
    }
    // With fewer than two elements nothing can leave its place, so the shuffle must simply cope
    // with them.
    std::vector<int> one{7}, none;
    Utility::Shuffle(one);
    Utility::Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{7});
}

class Stock : public ModelTest {};

TEST_F(Stock, MakesTwoCopiesOfEveryFaceAndTwoJokers) {
    std::map<std::pair<int, int>, int> faces;
    int jokers = 0;
    for (Tile* t : pile().Tiles()) {
        if (t->Type() == Tile::EType::Joker)
            ++jokers;
        else
            ++faces[{static_cast<int>(t->StoredColor()), t->StoredNumber()}];
    }
    EXPECT_EQ(pile().Tiles().size(), 106u);
    EXPECT_EQ(jokers, 2);
    // 4 colours times 13 numbers; with two copies each and two jokers that makes the 106 tiles.
    EXPECT_EQ(faces.size(), 52u);
    for (const auto& [face, count] : faces) EXPECT_EQ(count, 2);
}

TEST_F(Stock, ResetNeverLeavesAJokerOnTopAndCollectsEveryTile) {
    int jokerOnTopBeforeTheFix = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        // Predict the shuffle this reset will make, to know when it brings a joker to the top.
        std::vector<Tile*> predicted = pile().Tiles();
        engine::Random::Seed(seed);
        Utility::Shuffle(predicted);
        const bool jokerOnTop = predicted[0]->Type() == Tile::EType::Joker;
        jokerOnTopBeforeTheFix += jokerOnTop;

        // Puts a face-up tile on a rack, so that the reset has something to collect and turn over.
        // Drawing does not reorder Tiles(), so the prediction still holds.
        Tile* drawn = pile().DrawTile();
        drawn->Flip();
        userRack().RegisterTile(drawn, false);
        // The prediction has used up random numbers, so the same seed is set again for the reset
        // to make the same shuffle.
        engine::Random::Seed(seed);
        pile().PileReset();
        userRack().BoardReset();
        const auto& tiles = pile().Tiles();
        ASSERT_EQ(tiles[0]->Type(), Tile::EType::Number) << "seed " << seed;
        // There are only two jokers, so with one on top at most one of places 1 and 2 holds the
        // other, and a number tile is always found by place 2. Joker, joker, R5 becomes R5, joker,
        // joker.
        if (jokerOnTop) {
            // Swapped with the first number tile among positions 1 and 2.
            const size_t partner = predicted[1]->Type() == Tile::EType::Number ? 1 : 2;
            EXPECT_EQ(tiles[0], predicted[partner]);
            EXPECT_EQ(tiles[partner], predicted[0]);
        } else {
            EXPECT_EQ(tiles, predicted);
        }
        for (Tile* t : tiles) {
            ASSERT_FALSE(t->gameObject()->activeSelf());
            ASSERT_TRUE(t->IsFlipped());
            ASSERT_EQ(t->OwningPlayer(), nullptr);
        }
        EXPECT_EQ(pile().RemainingTileCount(), 106);
    }
    EXPECT_GT(jokerOnTopBeforeTheFix, 0) << "no seed put a joker on top; the swap went untested";
}

TEST_F(Stock, CounterShowsTilesLeftAndAStandardDealLeavesTwenty) {
    SetIndicator("K1");  // any indicator; the deal below draws its own
    EXPECT_EQ(pile().Counter()->text(), "106");
    gm->indicator = pile().DrawTile();
    for (int seat = 0; seat < 4; ++seat)
        for (int i = 0; i < 21; ++i) model.seats[static_cast<size_t>(seat)]->AddTile(pile().DrawTile());
    model.seats[0]->AddTile(pile().DrawTile());
    // 106 less the indicator, 4 times 21 tiles and the extra one for seat 0, whose rack then holds
    // 22.
    EXPECT_EQ(pile().RemainingTileCount(), 20);
    EXPECT_EQ(pile().Counter()->text(), "20");
    EXPECT_EQ(userRack().TileCount(), 22);
    EXPECT_EQ(rack(3).TileCount(), 21);
}

TEST_F(Stock, LastTileHidesTheStockAndReturningItShowsItAgain) {
    // Leaves a single tile, to show that the stock keeps its Tile layer until the very last draw.
    for (int i = 0; i < 105; ++i) pile().DrawTile();
    EXPECT_EQ(pile().Collider()->gameObject()->layer(), engine::Layers::Tile);
    Tile* last = pile().DrawTile();
    EXPECT_TRUE(pile().Depleted());
    EXPECT_FALSE(pile().Body()->enabled());
    EXPECT_EQ(pile().Collider()->gameObject()->layer(), engine::Layers::Default);
    EXPECT_EQ(pile().DrawTile(), nullptr);  // empty: nothing, nothing changes
    EXPECT_EQ(pile().RemainingTileCount(), 0);

    // Moves the tile away first, so that its return is a real flight.
    last->PositionCorrection({3, 3});
    Settle();
    pile().ReturnTile(last);
    // The return counts only once the tile has landed: then the lock opens, the stock shows again
    // and the tile itself is hidden.
    Settle();
    EXPECT_FALSE(pile().Locked());
    EXPECT_TRUE(pile().Body()->enabled());
    EXPECT_EQ(pile().Collider()->gameObject()->layer(), engine::Layers::Tile);
    EXPECT_EQ(pile().Counter()->text(), "1");
    EXPECT_FALSE(last->gameObject()->activeSelf());
}

TEST_F(Stock, DrawingDuringAReturnFlightHandsOutTheSameTile) {
    Tile* t = pile().DrawTile();
    t->PositionCorrection({4, 2});
    Settle();
    pile().ReturnTile(t);
    pile().ReturnTile(t);  // re-aims only; the listener is attached once
    EXPECT_EQ(t->NotifyOnAnimEnd.Count(), 1);
    // Two frames leave the tile still on its way, which the lock confirms.
    Frames(2);
    ASSERT_TRUE(pile().Locked());
    // Drawing now calls the return off: the tile counts as drawn again, so 105 remain, and the
    // listener is gone, so a later landing cannot put it back.
    EXPECT_EQ(pile().DrawTile(), t);
    EXPECT_FALSE(pile().Locked());
    EXPECT_EQ(pile().RemainingTileCount(), 105);
    EXPECT_TRUE(t->NotifyOnAnimEnd.Empty());
}

// The stock counts a returned tile the moment it is sent back, before any frame of its flight,
// and still when the flight is cut short: the flight only shows it going there.
TEST_F(Stock, AReturnedTileCountsOnTheStockHoweverItsFlightGoes) {
    Tile* t = pile().DrawTile();
    t->PositionCorrection({4, 2});
    Settle();
    const rules::LiveRound& round = RoundView::Store().round;
    ASSERT_TRUE(pile().ReturnTile(t));
    EXPECT_EQ(pile().RemainingTileCount(), 106) << "counted at once, no frame run";
    EXPECT_EQ(round.Where(t->Id()).place, rules::LiveRound::Place::Stock);
    EXPECT_FALSE(pile().ReturnTile(pile().TileOfId(round.StockOrder()[5]))) << "only the tile drawn last";
    Frames(2);
    t->PositionCorrection({-2, 1});  // re-aimed before it reached the stock
    Settle();
    EXPECT_FALSE(pile().Locked());
    EXPECT_EQ(pile().RemainingTileCount(), 106);
    EXPECT_EQ(round.Where(t->Id()).place, rules::LiveRound::Place::Stock);
    EXPECT_FALSE(t->gameObject()->activeSelf()) << "shown where the store has it: hidden in the stock";
    EXPECT_TRUE(t->NotifyOnAnimEnd.Empty());
    EXPECT_EQ(pile().DrawTile(), t);
}

TEST_F(Stock, OkeyMovedToTheTopIsDrawnNext) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::Seed(seed);
        pile().PileReset();
        gm->indicator = pile().DrawTile();
        // Needs the indicator set first, since it decides which tiles are okeys. The top here is
        // the next tile to be drawn, not the first place in Tiles(), which the indicator has
        // already used.
        ASSERT_TRUE(pile().SetTopTileAsJoker());
        Tile* next = pile().DrawTile();
        EXPECT_TRUE(next->IsOkey()) << "seed " << seed;
    }
    // A stock with no okey left changes nothing.
    engine::Random::Seed(99);
    pile().PileReset();
    gm->indicator = pile().DrawTile();
    while (!pile().Depleted()) pile().DrawTile();
    // The okeys are still listed in Tiles(), but they have been drawn, so they no longer count.
    EXPECT_FALSE(pile().SetTopTileAsJoker());
}

}  // namespace
}  // namespace okey::test
