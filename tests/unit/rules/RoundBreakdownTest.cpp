// The round's breakdown per seat over plain records: for every finish type the lines add up to the
// score the settlement gives (the numbers of the rules' own edge cases).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/RoundBreakdown.h"

namespace okey::rules {
namespace {

// Builds an ordinary numbered tile. It can still be the okey, since that depends on the indicator
// and not on the tile's type.
TileFace F(TileEColor color, int number) {
    return {color, TileEType::Number, number};
}
constexpr auto K = TileEColor::Black;
constexpr auto R = TileEColor::Red;
// The black 1 is only how the tile is made. Once there is an indicator the joker counts as the
// okey's number, so beside K2 it brings the rack to 6 + 2 = 8, not 1 + 2 = 3.
const TileFace kJoker{TileEColor::Black, TileEType::Joker, 1};

TEST(RoundBreakdown, EveryFinishTypeAddsUpToTheSettledScore) {
    // Indicator R5: the okey is R6, a joker reads R6.
    const OkeyRule rule(F(R, 5));
    struct Case {
        const char* name;
        FinishType finish;
        // In order: the tiles left, how the seat opened, whether it is the seat that finished, and
        // how many penalties it took.
        SeatRoundEnd seat;
        ScoreBasis basis;
        // The numbers chain together: score = base * factor + 101 * penalties. For an unopened
        // seat the base is 202 whatever the rack holds, yet rackTotal still reports the tiles, as
        // in the first case with 11 beside 202.
        int rackTotal, okeys, base, factor, score;
    };
    // A finisher's base already holds the full award for the finish, so its factor stays 1: an
    // Okey finish gives -202 * 1. The other seats take the factor instead: a rack of 10 opened by
    // pairs is doubled to 20 as its base, then doubled again by the Okey finish to 40.
    const Case cases[] = {
        {"stock ran out, not opened",
         FinishType::Regular,
         {{F(K, 5), F(K, 6)}, OpenState::NotOpen, false, 0},
         ScoreBasis::NotOpened,
         11,
         0,
         202,
         1,
         202},
        {"stock ran out, opened by runs",
         FinishType::Regular,
         {{F(K, 7), F(K, 9)}, OpenState::OpenBySerials, false, 0},
         ScoreBasis::RackTotal,
         16,
         0,
         16,
         1,
         16},
        {"okey and a 3 left",
         FinishType::Finished,
         {{F(R, 6), F(K, 3)}, OpenState::OpenBySerials, false, 0},
         ScoreBasis::RackTotal,
         104,
         1,
         104,
         1,
         104},
        {"joker reads the okey's number",
         FinishType::Finished,
         {{kJoker, F(K, 2)}, OpenState::OpenBySerials, false, 0},
         ScoreBasis::RackTotal,
         8,
         0,
         8,
         1,
         8},
        {"Finished: the finisher",
         FinishType::Finished,
         {{}, OpenState::OpenBySerials, true, 0},
         ScoreBasis::Finisher,
         0,
         0,
         -101,
         1,
         -101},
        {"pairs finish doubles an unopened seat",
         FinishType::FinishedWithOpenedDoubles,
         {{F(K, 1)}, OpenState::NotOpen, false, 0},
         ScoreBasis::NotOpened,
         1,
         0,
         202,
         2,
         404},
        {"Okey finish: the finisher",
         FinishType::Okey,
         {{}, OpenState::OpenByDoubles, true, 0},
         ScoreBasis::Finisher,
         0,
         0,
         -202,
         1,
         -202},
        {"Okey finish: opened by pairs holding 10",
         FinishType::Okey,
         {{F(K, 4), F(K, 6)}, OpenState::OpenByDoubles, false, 0},
         ScoreBasis::RackTotalDoubled,
         10,
         0,
         20,
         2,
         40},
        {"from the hand",
         FinishType::FromHand,
         {{F(K, 3), F(K, 4)}, OpenState::OpenBySerials, false, 0},
         ScoreBasis::RackTotal,
         7,
         0,
         7,
         2,
         14},
        {"from the hand with the okey: the finisher",
         FinishType::FromHandAndOkey,
         {{}, OpenState::OpenBySerials, true, 0},
         ScoreBasis::Finisher,
         0,
         0,
         -404,
         1,
         -404},
        {"from the hand with the okey: unopened",
         FinishType::FromHandAndOkey,
         {{F(K, 2)}, OpenState::NotOpen, false, 0},
         ScoreBasis::NotOpened,
         2,
         0,
         202,
         4,
         808},
        {"a finisher reported Regular",
         FinishType::Regular,
         {{}, OpenState::OpenBySerials, true, 0},
         ScoreBasis::Finisher,
         0,
         0,
         0,
         1,
         0},
        {"two penalties on top",
         FinishType::Okey,
         {{F(K, 7), F(R, 6)}, OpenState::OpenBySerials, false, 2},
         ScoreBasis::RackTotal,
         108,
         1,
         108,
         2,
         216 + 202},
        {"a penalised finisher",
         FinishType::Finished,
         {{}, OpenState::OpenBySerials, true, 1},
         ScoreBasis::Finisher,
         0,
         0,
         -101,
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first argument is what all seats of a round share: the rule, the finish and the
        // points an okey costs. The second is the one seat being broken down.
        const RoundBreakdown b = BreakDownSeat({rule, c.finish, kDefaultOkeyOnRackPoints}, c.seat);
        EXPECT_EQ(b.basis, c.basis);
        EXPECT_EQ(b.rackTotal, c.rackTotal);
        EXPECT_EQ(b.okeysOnRack, c.okeys);
        // These points are a part of rackTotal, not an extra on top of it: an okey and a 3 give
        // 101 + 3 = 104.
        EXPECT_EQ(b.okeyPoints, 101 * c.okeys);
        EXPECT_EQ(b.basePoints, c.base);
        EXPECT_EQ(b.finishFactor, c.factor);
        // Penalties are added after the factor and are not multiplied by it. With K7, one okey and
        // two penalties under an Okey finish, 108 * 2 + 202 = 418.
        EXPECT_EQ(b.penaltyPoints, 101 * c.seat.penalties);
        EXPECT_EQ(b.score, c.score);
        // The lines add up: every tile's value to the total, the settled points and penalties to
        // the score.
        int sum = 0;
        // An okey must be listed at its points and not at its face. Listed as a 6, the rack of R6
        // and K3 would sum to 9 instead of 104.
        for (const BreakdownTile& t : b.tiles) sum += t.value;
        EXPECT_EQ(sum, b.rackTotal);
        // Each tile on the rack gets its own line, so a finisher's empty rack gives no lines and a
        // sum of 0.
        EXPECT_EQ(b.tiles.size(), c.seat.rack.size());
        // The settled part is the score before penalties. For the penalised finisher it is -101,
        // and one penalty of 101 brings the score to 0.
        EXPECT_EQ(b.settled + b.penaltyPoints, b.score);
    }
}

// Uses 50 points instead of the default, so a value of 101 fixed inside the breakdown would fail
// here.
TEST(RoundBreakdown, TheOkeysPointsComeFromTheConfiguration) {
    const OkeyRule rule(F(K, 13));  // the okey is K1
    const RoundBreakdown b = BreakDownSeat(
        {rule, FinishType::Regular, 50}, {{F(K, 1), F(K, 1), F(K, 12)}, OpenState::OpenBySerials, false, 0});
    // Both copies of the okey count, each at 50 points. With the 12 that makes 50 + 50 + 12 = 112,
    // and a Regular finish leaves it unmultiplied.
    EXPECT_EQ(b.okeysOnRack, 2);
    EXPECT_EQ(b.okeyPoints, 100);
    EXPECT_EQ(b.score, 112);
    // Stops the test on a wrong size, because the lines below index the tiles directly.
    ASSERT_EQ(b.tiles.size(), 3u);
    // The lines keep the order of the rack: the okey was given first and K12 last.
    EXPECT_TRUE(b.tiles[0].okey);
    EXPECT_FALSE(b.tiles[2].okey);
    EXPECT_EQ(b.tiles[2].value, 12);
}

}  // namespace
}  // namespace okey::rules
