// The okey rule and the set rules on plain values, with no scene and no game manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/OkeyRule.h"
#include "game/rules/SetRules.h"

namespace okey::rules {
namespace {

TileFace F(TileEColor color, int number) {
    return {color, TileEType::Number, number};
}
// The colour and number are only what the tile is made with. They show through solely when there
// is no indicator.
const TileFace kJoker{TileEColor::Black, TileEType::Joker, 1};

TEST(OkeyRule, ReadsEveryTileAgainstTheIndicator) {
    struct Case {
        TileFace indicator;
        TileFace tile;
        bool okey;
        // The face the rule should read for the tile. For an ordinary tile and for the okey itself
        // it is the tile's own; only the joker's changes.
        TileEColor color;
        int number;
    };
    // The okey has the indicator's colour and the next number, so R4 makes R5 wild. Under K9 the
    // joker reads as K10, yet IsOkey stays false for it.
    const Case cases[] = {
        {F(TileEColor::Red, 4), F(TileEColor::Red, 5), true, TileEColor::Red, 5},
        // The other colours of the okey's number are ordinary.
        {F(TileEColor::Red, 4), F(TileEColor::Blue, 5), false, TileEColor::Blue, 5},
        {F(TileEColor::Red, 4), F(TileEColor::Red, 4), false, TileEColor::Red, 4},
        // 13 is followed by 1.
        {F(TileEColor::Yellow, 13), F(TileEColor::Yellow, 1), true, TileEColor::Yellow, 1},
        {F(TileEColor::Yellow, 13), F(TileEColor::Yellow, 2), false, TileEColor::Yellow, 2},
        // A joker is never wild and reads as the okey's face.
        {F(TileEColor::Black, 9), kJoker, false, TileEColor::Black, 10},
        {F(TileEColor::Blue, 13), kJoker, false, TileEColor::Blue, 1},
    };
    for (const Case& c : cases) {
        const OkeyRule rule(c.indicator);
        SCOPED_TRACE(std::to_string(c.indicator.number) + " / " + std::to_string(c.tile.number));
        EXPECT_EQ(rule.IsOkey(c.tile), c.okey);
        EXPECT_EQ(rule.ReadColor(c.tile), c.color);
        EXPECT_EQ(rule.ReadNumber(c.tile), c.number);
    }
    // Checks the okey's whole face at the wrap: after B13 comes B1, not a 14.
    EXPECT_EQ(OkeyRule(F(TileEColor::Blue, 13)).Okey(), F(TileEColor::Blue, 1));
}

// A default-made rule is the state before an indicator is turned up. It must answer for any tile,
// with the joker falling back to its own black 1.
TEST(OkeyRule, WithoutAnIndicatorNothingIsWildAndTilesReadAsMade) {
    const OkeyRule none;
    EXPECT_FALSE(none.HasIndicator());
    EXPECT_FALSE(none.IsOkey(F(TileEColor::Red, 5)));
    EXPECT_FALSE(none.IsOkey(kJoker));
    EXPECT_EQ(none.ReadNumber(kJoker), 1);
    EXPECT_EQ(none.ReadColor(kJoker), TileEColor::Black);
}

// Stretches read under an indicator of K6 (okey K7; a joker reads as K7).
class SetRulesTest : public ::testing::Test {
  protected:
    OkeyRule rule{F(TileEColor::Black, 6)};
    // ValidSet and SetScore take no rule, so each face is first read against the fixture's
    // indicator. The order is kept, since it decides whether a run ascends or descends.
    std::vector<SetTile> Read(const std::vector<TileFace>& faces) const {
        std::vector<SetTile> out;
        for (const TileFace& face : faces) out.push_back(ReadForSet(rule, face));
        return out;
    }
};

TEST_F(SetRulesTest, DetectsKindAndValueOfPlainStretches) {
    const TileFace okey = F(TileEColor::Black, 7);
    struct Case {
        std::vector<TileFace> tiles;
        // When this is false the type and score beside it are placeholders and are not compared.
        bool valid;
        SetType type;
        int score;
    };
    // An okey scores as the tile it stands for: R3, okey, R5 is 3 + 4 + 5 = 12, and with two 9s it
    // makes 27. The joker is fixed as K7, so K6, joker, K8 gives 21. The pair with R2 scores 2,
    // not 4. An okey after R12 and R13 has no number left to stand for, and a group may not repeat
    // a colour.
    const Case cases[] = {
        {{F(TileEColor::Red, 3), okey, F(TileEColor::Red, 5)}, true, SetType::SequentialAscending, 12},
        {{F(TileEColor::Red, 5), F(TileEColor::Red, 4), okey}, true, SetType::SequentialDescending, 12},
        {{F(TileEColor::Red, 9), F(TileEColor::Blue, 9), okey}, true, SetType::Repetitive, 27},
        {{F(TileEColor::Black, 6), kJoker, F(TileEColor::Black, 8)}, true, SetType::SequentialAscending, 21},
        {{okey, F(TileEColor::Red, 2)}, true, SetType::Double, 2},
        {{F(TileEColor::Red, 12), F(TileEColor::Red, 13), okey}, false, {}, 0},
        {{F(TileEColor::Red, 2), F(TileEColor::Red, 2), F(TileEColor::Blue, 2)}, false, {}, 0},
    };
    for (const Case& c : cases) {
        const std::vector<SetTile> stretch = Read(c.tiles);
        // With the last argument false, ValidSet works out the kind and writes it here, so this
        // starting value must be replaced for the other kinds.
        SetType type = SetType::SequentialAscending;
        const bool valid = ValidSet(stretch, 0, static_cast<int>(stretch.size()), type, false);
        EXPECT_EQ(valid, c.valid) << "stretch of " << stretch.size() << " starting " << stretch[0].number;
        // A mismatch has already been reported above. Without a valid set there is no kind or
        // score worth comparing.
        if (!valid || !c.valid) continue;
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(SetScore(stretch, type), c.score);
    }
}

TEST_F(SetRulesTest, ChecksAGivenKindAndRangesInsideTheRack) {
    // The run B4, B5, B6 lies between two red 1s, so a check that strayed outside the asked range
    // would fail.
    const std::vector<SetTile> rack =
        Read({F(TileEColor::Red, 1), F(TileEColor::Blue, 4), F(TileEColor::Blue, 5), F(TileEColor::Blue, 6),
              F(TileEColor::Red, 1)});
    SetType type = SetType::SequentialAscending;
    // The numbers are the start and the count of tiles, not an end position. With the last
    // argument true only the kind already in type is tested, so the same three tiles pass as
    // ascending and fail as descending.
    EXPECT_TRUE(ValidSet(rack, 1, 3, type, true));
    type = SetType::SequentialDescending;
    EXPECT_FALSE(ValidSet(rack, 1, 3, type, true));
    EXPECT_EQ(type, SetType::SequentialDescending) << "a checked kind is left as given";
    // Out of range or too short: no set, nothing read past the rack.
    EXPECT_FALSE(ValidSet(rack, 3, 3, type, false));
    // A negative start must be refused before any tile is looked up.
    EXPECT_FALSE(ValidSet(rack, -1, 3, type, false));
    // A single tile is no set; a pair is the shortest one accepted above.
    EXPECT_FALSE(ValidSet(rack, 0, 1, type, false));
    // The name is a plain C string, so its characters are compared and not its address.
    EXPECT_STREQ(SetTypeName(SetType::Repetitive), "Repetitive");
}

}  // namespace
}  // namespace okey::rules
