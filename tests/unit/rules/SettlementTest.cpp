// The settlement of a round on plain values: each seat's points for every way a round ends, the
// rack's total, the pot, how points add into the totals and who leads.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/rules/RoundState.h"
#include "game/rules/SetRules.h"
#include "game/rules/Settlement.h"

namespace okey::rules {
namespace {

using OS = OpenState;
using FT = FinishType;

TEST(Settlement, EverySeatsPointsForEveryWayARoundEnds) {
    struct Case {
        const char* name;
        int finisher;  // -1: the stock ran out
        FT finish;
        std::array<SeatAtRoundEnd, kSeats> seats;
        std::array<int, kSeats> points;
    };
    const Case cases[] = {
        {"stock exhausted",
         -1,
         FT::Regular,
         {{{OS::NotOpen, 11}, {OS::OpenBySerials, 16}, {OS::OpenByDoubles, 10}, {OS::OpenBySerials, 104}}},
         {202, 16, 20, 104}},
        {"Finished",
         2,
         FT::Finished,
         {{{OS::NotOpen, 1}, {OS::OpenBySerials, 16}, {OS::OpenBySerials, 0}, {OS::OpenBySerials, 104}}},
         {202, 16, -101, 104}},
        {"FinishedWithOpenedDoubles",
         3,
         FT::FinishedWithOpenedDoubles,
         {{{OS::OpenBySerials, 16}, {OS::NotOpen, 1}, {OS::OpenByDoubles, 10}, {OS::OpenByDoubles, 0}}},
         {32, 404, 40, -202}},
        {"Okey",
         1,
         FT::Okey,
         {{{OS::NotOpen, 1}, {OS::OpenBySerials, 0}, {OS::OpenByDoubles, 10}, {OS::OpenBySerials, 16}}},
         {404, -202, 40, 32}},
        {"FromHand",
         1,
         FT::FromHand,
         {{{OS::NotOpen, 1}, {OS::OpenBySerials, 0}, {OS::NotOpen, 1}, {OS::OpenBySerials, 7}}},
         {404, -202, 404, 14}},
        {"FromHandAndOkey",
         0,
         FT::FromHandAndOkey,
         {{{OS::OpenBySerials, 0}, {OS::NotOpen, 2}, {OS::OpenBySerials, 16}, {OS::OpenByDoubles, 10}}},
         {-404, 808, 64, 80}},
        // A finish reported without a kind: nothing for the finisher, no factor for the others.
        {"finished but Regular",
         0,
         FT::Regular,
         {{{OS::OpenBySerials, 0}, {OS::NotOpen, 1}, {OS::OpenBySerials, 16}, {OS::OpenByDoubles, 10}}},
         {0, 202, 16, 20}},
        // The finisher's rack and opening do not matter; a finisher index out of range finishes nobody.
        {"finisher's own rack ignored",
         1,
         FT::Finished,
         {{{OS::OpenBySerials, 5}, {OS::NotOpen, 50}, {OS::OpenBySerials, 0}, {OS::OpenBySerials, 0}}},
         {5, -101, 0, 0}},
        {"no such finisher",
         7,
         FT::Okey,
         {{{OS::OpenBySerials, 5}, {OS::NotOpen, 50}, {OS::OpenBySerials, 0}, {OS::OpenByDoubles, 3}}},
         {10, 404, 0, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SettleRound(c.seats, c.finisher, c.finish), c.points);
    }
}

TEST(Settlement, RackTotalCountsOkeysAsTheConfiguredPenalty) {
    // Indicator R6: the red 7s are okeys and a joker reads as a red 7.
    const OkeyRule rule{TileFace{TileEColor::Red, TileEType::Number, 6}};
    const TileFace okey{TileEColor::Red, TileEType::Number, 7};
    const TileFace joker{TileEColor::Black, TileEType::Joker, 1};
    const TileFace blue3{TileEColor::Blue, TileEType::Number, 3};
    const TileFace black10{TileEColor::Black, TileEType::Number, 10};
    RackState rack;
    rack.rows[0] = {black10, std::nullopt, blue3};
    rack.rows[1] = {std::nullopt, joker, std::nullopt};
    EXPECT_EQ(RackTotal(rack, rule, 101), 20);  // 10 + 3 + the joker's 7
    rack.rows[1][0] = okey;
    EXPECT_EQ(RackTotal(rack, rule, 101), 121);
    EXPECT_EQ(RackTotal(rack, rule, 50), 70);
    EXPECT_EQ(RackTotal(RackState{}, rule, 101), 0);

    const SetTile read[] = {ReadForSet(rule, okey), ReadForSet(rule, joker), ReadForSet(rule, blue3)};
    EXPECT_EQ(RackTotal(read, 101), 111);
}

TEST(Settlement, PotBreaksOnTheFirstSpecialFinishOfAGame) {
    for (const FT f : {FT::Regular, FT::Finished}) EXPECT_FALSE(BreaksPot(f, false));
    for (const FT f : {FT::FinishedWithOpenedDoubles, FT::Okey, FT::FromHand, FT::FromHandAndOkey}) {
        EXPECT_TRUE(BreaksPot(f, false)) << static_cast<int>(f);
        EXPECT_FALSE(BreaksPot(f, true)) << static_cast<int>(f);
    }
}

TEST(Settlement, PointsAddIntoTheRoundAndTheGameAndTheLowestTotalLeads) {
    std::array<int, kSeats> round{};
    std::array<int, kSeats> game{0, 50, 10, 300};
    AddPoints(2, kPenaltyPoints, round, game);  // a penalty during the round
    AddPoints(2, -101, round, game);            // and the settlement at its end
    AddPoints(0, 40, round, game);
    AddPoints(4, 1000, round, game);  // no such seat
    AddPoints(-1, 1000, round, game);
    EXPECT_EQ(round, (std::array<int, kSeats>{40, 0, 0, 0}));
    EXPECT_EQ(game, (std::array<int, kSeats>{40, 50, 10, 300}));
    EXPECT_EQ(LeadSeat(game), 2);

    struct Case {
        std::array<int, kSeats> totals;
        int lead;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0},          // ties go to the lower seat, so to the user
        {{16, 16, -101, -101}, 2},  // and among the computer players too
        {{-202, 404, 40, 32}, 0},
        {{606, 259, 233, 227}, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(LeadSeat(c.totals), c.lead);
}

}  // namespace
}  // namespace okey::rules
