// A round as one JSON value: every round play reaches reads back equal and breaks none of the
// facts CheckRound asks, and a value damaged in any one of those facts or ranges is refused with
// the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/rules/RoundCodec.h"

namespace okey::rules {
namespace {

using nlohmann::json;

// A round laid out from a saved game of the tests' data: runs, groups and pairs on the table (an
// okey among them), seats opened both ways.
Round RoundWithSets() {
    // The stream isn't checked. A missing file leaves the text empty, and json::parse throws on
    // empty text, so the test stops here instead of going on with no round.
    std::ifstream in(std::string(OKEY_TEST_DATA) + "/saved_games/normal_later_round.json");
    std::stringstream text;
    text << in.rdbuf();
    const json saved = json::parse(text.str());
    std::string error;
    const auto state = FromJson(saved.at("round"), &error);
    // An ASSERT can't be used in a function that returns a value. The failure is recorded and an
    // empty RoundState stands in, so the function can still return.
    EXPECT_TRUE(state.has_value()) << error;
    Round round = RoundFromState(state.value_or(RoundState{}), RoundRules{});
    // The one seat that differs makes the array lopsided, so a codec that loses or reorders the
    // seats' penalties gives back an unequal round.
    round.penalties = {0, 1, 0, 0};
    return round;
}

Round ReadBack(const Round& round) {
    std::string error;
    // The value is dumped to text and parsed again, so the comparison covers the written form and
    // not just the json object in memory.
    const auto back = RoundFromJson(json::parse(RoundToJson(round).dump()), &error);
    EXPECT_TRUE(back.has_value()) << error;
    return back.value_or(Round{});
}

// Random play from real deals to their ends, in every state on the way (a discard taken, tiles
// laid and undone, rounds ended by the stock or a finish): the round holds CheckRound's facts and
// its JSON reads back to the same value.
TEST(RoundCodec, EveryRoundPlayReachesReadsBackEqual) {
    // These counts guard against a test that passes without testing anything. They are checked
    // after the loop.
    int checked = 0, taken = 0, ended = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        DealOptions options;
        // Seeds 1 to 12 start with seats 1, 2, 3, 0 and so on, three times each. Folding follows
        // the seed's parity, so folding rounds start at seat 0 or 2 and the others at seat 1 or 3.
        options.startingSeat = static_cast<int>(seed % 4);
        RoundRules rules;
        rules.folding = seed % 2 == 0;
        Round round = StartRound(DealRound(seed, options), rules);
        std::mt19937 pick(static_cast<unsigned>(seed));
        // The cap turns a round that never finishes into a failure of the ASSERT after the loop,
        // instead of a test that hangs.
        for (int step = 0; step < 20000 && !round.ending.over; ++step) {
            const int seat = round.state.turn;
            const auto any = [&](int n) { return static_cast<int>(pick() % static_cast<unsigned>(n)); };
            // Braces evaluate left to right, so the row is picked before the slot and a seed
            // repeats the same play.
            const RackSlot slot{any(2), any(18)};
            Move move;
            // Cases 0 to 5 have one chance in nine each. The default takes 6, 7 and 8, so a third
            // of the picks are discards, the move that passes the turn on.
            switch (any(9)) {
                case 0:
                    move = Move::DrawTile(seat);
                    break;
                case 1:
                    move = Move::Take(seat);
                    break;
                case 2:
                    move = Move::Open(seat, any(2) ? OpeningKind::Serials : OpeningKind::Pairs);
                    break;
                case 3:
                    move = Move::Put(seat, slot);
                    break;
                case 4:
                    move = Move::UndoLast(seat);
                    break;
                case 5:
                    move = Move::PutBackTaken(seat);
                    break;
                default:
                    move = Move::DiscardTile(seat, slot);
                    break;
            }
            // Most random picks may be illegal, so only accepted moves count towards checked. The
            // round is then verified after each of them.
            if (Apply(round, move).Refused()) continue;
            ASSERT_EQ(CheckRound(round), "") << "after move " << static_cast<int>(move.kind);
            ASSERT_EQ(ReadBack(round), round);
            ++checked;
            // This counts the states in which a taken discard is remembered, not the takes
            // themselves: one take followed by other moves in the same turn counts several times.
            taken += round.turn.takenDiscard ? 1 : 0;
        }
        ASSERT_TRUE(round.ending.over);
        ++ended;
    }
    EXPECT_GT(taken, 0);
    EXPECT_EQ(ended, 12);
    EXPECT_GT(checked, 1000);

    // Nothing above asserts that random play ever laid a set, so sets on the table are covered by
    // the saved round, whose table must not be empty.
    const Round withSets = RoundWithSets();
    ASSERT_FALSE(withSets.state.table.empty());
    EXPECT_EQ(CheckRound(withSets), "");
    EXPECT_EQ(ReadBack(withSets), withSets);
}

// One fact or range broken at a time: no round, and the reason names it.
TEST(RoundCodec, ADamagedValueIsRefusedWithTheReason) {
    const Round round = RoundWithSets();
    const json good = RoundToJson(round);
    // The explicit json& return type matters: plain auto would return a copy, and the edits below
    // would change nothing in the document.
    auto firstRackSlot = [](json& j) -> json& {
        for (json& seat : j["state"]["seats"])
            for (json& row : seat["rack"])
                for (json& slot : row)
                    if (!slot.is_null()) return slot;
        throw std::runtime_error("no rack tile");
    };
    // The indices of the laid sets of a kind, in table order.
    auto setsOf = [&](const std::function<bool(SetType)>& kind) {
        std::vector<size_t> out;
        for (size_t i = 0; i < round.state.table.size(); ++i)
            if (kind(round.state.table[i].type)) out.push_back(i);
        // With fewer than two sets the failure is recorded here, and resize pads with index 0 so
        // that the uses of [0] and [1] stay in range.
        EXPECT_GE(out.size(), 2u);
        out.resize(2);
        return out;
    };
    // Runs are kept apart from groups because one case swaps two neighbouring tiles, and order
    // matters in a run.
    const auto runs = setsOf(
        [](SetType t) { return t == SetType::SequentialAscending || t == SetType::SequentialDescending; });
    const auto serials = setsOf([](SetType t) { return t != SetType::Double; });
    const auto pairs = setsOf([](SetType t) { return t == SetType::Double; });
    struct Case {
        std::function<void(json&)> edit;
        std::string reason;
    };
    // Each edit works on a fresh copy of the good value. The reason is only the part of the
    // message that must appear, so tile names and set numbers need not be spelled out.
    const std::vector<Case> cases = {
        {[](json& j) { j["version"] = 2; }, "version: not a version"},
        {[](json& j) { j.erase("penalties"); }, "penalties: missing"},
        {[](json& j) { j["penalties"][2] = -1; }, "penalties: out of range"},
        {[](json& j) { j["minNumberToOpenDouble"] = 1000; }, "minNumberToOpenDouble: 1000 is out of range"},
        {[](json& j) { j["rules"]["seats"][1] = "robot"; }, "seats: expected \"user\" or \"computer\""},
        {[](json& j) { j["rules"]["okeyOnRackPoints"] = "101"; },
         "okeyOnRackPoints: expected a whole number"},
        {[](json& j) { j["rules"]["table"]["rows"] = 0; }, "rows: 0 is out of range"},
        {[&](json& j) { firstRackSlot(j) = nullptr; }, "tiles: 105 tiles instead of 106"},
        {[&](json& j) {
             // The total stays at 106, so the count of all tiles can't notice this. One face now
             // occurs once or three times, which only the count per face finds.
             json& slot = firstRackSlot(j);
             slot = slot == "J" ? "R1" : "J";
         },
         "instead of 2"},
        {[](json& j) { j["state"]["indicator"] = nullptr; }, "tiles: no indicator"},
        {[](json& j) { j["state"]["seats"][0]["rack"][1].push_back(nullptr); }, "rows of unequal length"},
        {[&](json& j) {
             json& tiles = j["state"]["table"][runs[0]]["tiles"];
             std::swap(tiles[0], tiles[1]);
         },
         "is not a set of its kind"},
        {[&](json& j) { j["state"]["table"][runs[0]]["type"] = 3; }, "is not a set of its kind"},
        {[&](json& j) { j["state"]["table"][pairs[0]]["column"] = 0; },
         "outside the table's places for its kind"},
        {[&](json& j) { j["state"]["table"][serials[0]]["row"] = 11; },
         "outside the table's places for its kind"},
        {[&](json& j) {
             // Both sets are serials, so the copied place is one allowed for this kind and only
             // the overlap is wrong.
             json& other = j["state"]["table"][serials[1]];
             other["row"] = j["state"]["table"][serials[0]]["row"];
             other["column"] = j["state"]["table"][serials[0]]["column"];
         },
         "lies where another set lies"},
        {[](json& j) {
             // Every seat has to be edited, because a single opened seat would be enough to
             // explain the sets.
             for (json& seat : j["state"]["seats"]) seat["opened"] = 0;
         },
         "sets on the table but no seat opened"},
        {[](json& j) { j["turnMemory"]["takenDiscard"] = "J"; },
         "a discard taken in a turn that did not take one"},
        {[](json& j) {
             // The turn state is changed as well. Otherwise the edit would stop at the case
             // before, a taken discard in a turn that took none.
             j["state"]["turnState"] = 3;
             j["turnMemory"]["takenDiscard"] = "B13";
         },
         "the taken discard is not on the seat's rack"},
        {[](json& j) {
             j["turnMemory"]["laid"].push_back(
                 {{"set", 40}, {"index", 0}, {"tile", "R1"}, {"okey", nullptr}});
         },
         "a laid tile names no set"},
        {[](json& j) { j["ending"]["finisher"] = 2; }, "an ending recorded for a round not over"},
        {[](json& j) { j["ending"]["over"] = true; }, "the settlement is not what the rules give"},
        {[](json& j) {
             // The case before sets only the over flag and fails on the settlement. Naming a
             // finisher while the finish stays as saved must be reported as a disagreement
             // instead.
             j["ending"]["over"] = true;
             j["ending"]["finisher"] = 2;
         },
         "the round's finisher and finish disagree"},
    };
    for (const Case& c : cases) {
        json edited = good;
        c.edit(edited);
        std::string error;
        EXPECT_FALSE(RoundFromJson(edited, &error).has_value()) << c.reason;
        // A substring search lets the message carry a prefix or details around the expected
        // reason.
        EXPECT_NE(error.find(c.reason), std::string::npos) << "expected '" << c.reason << "', got: " << error;
    }
}

}  // namespace
}  // namespace okey::rules
