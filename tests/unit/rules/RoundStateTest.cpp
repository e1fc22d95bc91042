// The round as plain values: copied, compared, written to JSON and read back; damaged text is
// refused with a reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/rules/RoundState.h"

namespace okey::rules {
namespace {

// The parsed result is dereferenced without a check, so pass only well-formed codes. Malformed
// ones go straight to ParseTileCode, as in the last test.
TileFace F(const char* code) {
    return *ParseTileCode(code);
}

// A round with something in every pile. The tests below depend on its exact contents: the tile
// count, the fragments of JSON text that get replaced, and the joker on seat 2's rack.
RoundState SampleRound() {
    RoundState state;
    state.indicator = F("R4");
    state.stock = {F("K1"), F("J"), F("Y13")};
    for (int s = 0; s < kSeats; ++s) {
        SeatState& seat = state.seats[static_cast<std::size_t>(s)];
        // Both rows get the same length because the reader refuses unequal ones. The empty slots
        // are written as null, so the first row becomes [null,"B7",null,null], which a damaged
        // case searches for.
        for (auto& row : seat.rack.rows) row.assign(4, std::nullopt);
        seat.rack.rows[0][1] = F("B7");
        seat.rack.rows[1][3] = s == 2 ? F("J") : F("R5");
        // Gives the seats -101, -91, -81 and -71, so negative and differing scores have to survive
        // the round trip.
        seat.score = s * 10 - 101;
    }
    state.seats[1].discards = {F("Y2"), F("K9")};
    state.seats[3].opened = OpenState::OpenByDoubles;
    // The sets are given no place, so row and column keep their default of -1. The damaged-text
    // case that looks for "row":-1 relies on this.
    state.table = {{SetType::SequentialAscending, {F("B1"), F("B2"), F("R5")}},
                   {SetType::Double, {F("K6"), F("K6")}}};
    state.putPile = {F("Y8")};
    state.turn = 2;
    state.turnState = TurnState::DrawedFromDrop;
    return state;
}

TEST(RoundState, SurvivesJsonAndComparesByValue) {
    const RoundState state = SampleRound();
    // Indicator, stock, two tiles on each of four racks, discards, table sets and put pile. Empty
    // slots are not counted.
    EXPECT_EQ(state.TileCount(), 1 + 3 + 8 + 2 + 5 + 1);

    std::string error;
    const auto back = ReadJson(WriteJson(state), &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, state);

    // A copy is independent, and any changed detail makes it unequal.
    RoundState moved = state;
    // That slot already holds a joker on seat 2, so writing an equal tile must leave the rounds
    // equal. Filling the empty slot beside it must not.
    moved.seats[2].rack.rows[1][3] = F("J");
    EXPECT_EQ(moved, state);
    moved.seats[2].rack.rows[1][2] = F("K2");
    EXPECT_NE(moved, state);

    // A round not yet dealt has no indicator, and that absence must read back as absent and not as
    // some tile.
    RoundState beforeDeal;
    const auto empty = ReadJson(WriteJson(beforeDeal), &error);
    ASSERT_TRUE(empty.has_value()) << error;
    EXPECT_FALSE(empty->indicator.has_value());
    EXPECT_EQ(*empty, beforeDeal);
}

TEST(RoundState, RefusesDamagedTextWithAReason) {
    const std::string good = WriteJson(SampleRound());
    // Swaps the first occurrence of a fragment. If the written format changes and the fragment is
    // gone, the expectation names it; otherwise the case would quietly test undamaged text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    struct Case {
        std::string text;
        std::string reason;
    };
    // Each text breaks one thing, from the syntax down to single members. Seats run from 0 to 3,
    // so a turn of 4 is the first value out of range.
    const Case cases[] = {
        {good.substr(0, good.size() / 2), "not valid JSON"},
        {"[]", "expected a JSON object"},
        {replaced("\"indicator\":\"R4\"", "\"indicator\":\"R14\""), "bad tile code \"R14\""},
        {replaced("\"turn\":2", "\"turn\":4"), "turn: 4 is out of range"},
        {replaced("\"turn\":2", "\"turn\":\"2\""), "turn: expected a whole number"},
        {replaced("\"stock\":[\"K1\"", "\"stock\":[7"), "stock: a tile code must be a string"},
        {replaced("[null,\"B7\",null,null]", "[null,\"B7\",null]"), "rack: rows of unequal length"},
        {replaced("\"version\":2", "\"version\":3"), "version: not a version this game reads"},
        {replaced("\"row\":-1", "\"row\":\"x\""), "row: expected a whole number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadJson(c.text, &error).has_value()) << c.reason;
        // Looks for the reason anywhere in the message, so the reader may put more detail around
        // it.
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    }
}

// Where a set lies on the table survives the round trip; a text of the first version (no version
// member, no positions) still reads, its sets without a place.
TEST(RoundState, SetPositionsSurviveAndTheFirstVersionStillReads) {
    RoundState state = SampleRound();
    // The two sets get different places, so positions mixed up between sets or between row and
    // column would show.
    state.table[0].row = 3;
    state.table[0].column = 1;
    state.table[1].row = 0;
    state.table[1].column = 4;
    std::string error;
    const auto back = ReadJson(WriteJson(state), &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->table[0].row, 3);
    EXPECT_EQ(back->table[1].column, 4);

    // Makes a first-version text by stripping the newer members from a current one.
    nlohmann::json old = ToJson(SampleRound());
    old.erase("version");
    for (auto& set : old["table"]) {
        set.erase("row");
        set.erase("column");
    }
    const auto first = ReadJson(old.dump(), &error);
    ASSERT_TRUE(first.has_value()) << error;
    // Equality holds because a missing place reads as -1, the same default the sample's sets
    // carry.
    EXPECT_EQ(*first, SampleRound());
    EXPECT_EQ(first->table[0].row, -1);
}

TEST(RoundState, TileCodesReadBackAndRejectMalformedOnes) {
    for (const char* code : {"K1", "B13", "R10", "Y7", "J"}) EXPECT_EQ(TileCode(F(code)), code);
    // Besides unknown colours and numbers outside 1 to 13, this refuses a leading zero, a
    // lowercase colour and trailing characters. Each tile therefore has one spelling.
    for (const char* bad : {"", "R", "R0", "R14", "R05", "X5", "r5", "JJ", "R1x", "B100"})
        EXPECT_FALSE(ParseTileCode(bad).has_value()) << bad;
}

}  // namespace
}  // namespace okey::rules
