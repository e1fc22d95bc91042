// The serial and double arrangements on small racks where the right answer can be worked out by
// hand: runs against groups by value, okey faces, okeys without a use, pairs, no wrap-around.
#include <gtest/gtest.h>

#include "RackFixture.h"

namespace sortertest {
namespace {

struct Case {
    const char* rack;
    const char* expected;          // Rack::describe of the result
    const char* okeyFace = "Y13";  // what "O" and "J" read as
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.rack;
}

class SortSerialCase : public ::testing::TestWithParam<Case> {};

TEST_P(SortSerialCase, ArrangesAsExpected) {
    Rack rack(GetParam().rack, GetParam().okeyFace);
    EXPECT_EQ(rack.describe(Sorter::sortSerial(rack.list())), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(RunsAndGroups, SortSerialCase,
                         ::testing::Values(
                             // Runs first collect 18, groups first 21: the group wins.
                             Case{"R5 R6 R7 B7 Y7", "[B7 R7 Y7] | R5 R6 = 21"},
                             // Runs first 18 + the group of the leftovers 21 beat the group of four (28).
                             Case{"R5 R6 R7 B7 Y7 K7", "[R5 R6 R7] [K7 B7 Y7] | = 39"},
                             // Equal value: runs first.
                             Case{"K3 K4 K5 B4 R4", "[K3 K4 K5] | B4 R4 = 12"},
                             Case{"R4 R5 R5 R6", "[R4 R5 R6] | R5 = 15"},
                             // The second pass finds the second copy of a run.
                             Case{"R5 R6 R7 R5 R6 R7", "[R5 R6 R7] [R5 R6 R7] | = 36"},
                             // Runs by colour, the higher run first; groups from the highest number down.
                             Case{"B1 B2 B3 K1 K2 K3 K7 K8 K9", "[K7 K8 K9] [K1 K2 K3] [B1 B2 B3] | = 36"},
                             Case{"K3 B3 R3 K9 B9 R9 Y9", "[K9 B9 R9 Y9] [K3 B3 R3] | = 45"},
                             // Runs never wrap from 13 to 1.
                             Case{"R12 R13 R1 K5", "| R1 K5 R12 R13 = 0"}));

INSTANTIATE_TEST_SUITE_P(
    OkeyFaces, SortSerialCase,
    ::testing::Values(
        // Red 7 (18) beats red 4 (15).
        Case{"R5 R6 O", "[R5 R6 R7*] | = 18"}, Case{"R12 R13 O", "[R11* R12 R13] | = 36"},
        Case{"R12 R13 R1 O", "[R11* R12 R13] | R1 = 36"},
        // The first missing colour of the nine.
        Case{"K9 B9 O", "[K9 B9 R9*] | = 27"},
        // The okey makes the second copy of a run.
        Case{"R5 R6 R7 R5 R6 O", "[R5 R6 R7] [R5 R6 R7*] | = 36"},
        // The second okey's search sees the first one's face.
        Case{"R5 R6 O O", "[R5 R6 R7* R8*] | = 26"}, Case{"K9 B9 O O", "[K9 B9 R9* Y9*] | = 36"},
        // A joker is the okey's own tile, not wild.
        Case{"R5 J R7", "[R5 J R7] | = 18", "R6"}, Case{"R5 J R9 O", "[R5 J R7*] | R9 = 18", "R6"}));

INSTANTIATE_TEST_SUITE_P(
    OkeysWithoutUse, SortSerialCase,
    ::testing::Values(
        // Invalid at the end of 11-12-13, so it goes to the front; it keeps its own face.
        Case{"R11 R12 R13 K5 O", "[Y13* R11 R12 R13] | K5 = 49"},
        // A group of four takes no fifth tile: the okey lies last.
        Case{"K7 B7 R7 Y7 B2 O", "[K7 B7 R7 Y7] | B2 Y13* = 28"},
        // One okey completes the group of three, the other is left.
        Case{"B5 R5 Y5 O O", "[B5 R5 Y5 Y13*] | Y13* = 28"},
        // Two okeys and one tile make no set.
        Case{"R5 O O", "| R5 Y13* Y13* = 0"}));

class SortDoubleCase : public ::testing::TestWithParam<Case> {};

TEST_P(SortDoubleCase, ArrangesAsExpected) {
    Rack rack(GetParam().rack, GetParam().okeyFace);
    const Sorter::SortResult result = Sorter::sortDouble(rack.list());
    EXPECT_EQ(rack.describe(result), GetParam().expected);
    EXPECT_EQ(result.minSetSize, 2);
}

INSTANTIATE_TEST_SUITE_P(Pairs, SortDoubleCase,
                         ::testing::Values(Case{"R9 R9 B9 B9", "[B9 B9] [R9 R9] | = 36"},
                                           Case{"Y2 K5 Y2 K12 K5 K12", "[K12 K12] [K5 K5] [Y2 Y2] | = 38"},
                                           Case{"R13 R13 R12", "[R13 R13] | R12 = 26"},
                                           // The okey goes with the highest leftover and lies second.
                                           Case{"K3 B7 R11 O", "[R11 Y13*] | K3 B7 = 24"},
                                           Case{"R9 R9 B4 O O", "[R9 R9] [B4 Y13*] | Y13* = 35"},
                                           // Two okeys never pair with each other.
                                           Case{"O O", "| Y13* Y13* = 0"}, Case{"J J", "[J J] | = 26"},
                                           Case{"J O", "[J Y13*] | = 26"}));

TEST(SortDouble, RackWithoutPairsIsAllLeftOverInRisingOrder) {
    Rack rack("K1 K2 K3 K4 K5 K6 K7 K8 K9 K10 K11 K12 K13 B1 B2 B3 B4 B5 B6 B7 B8 B9");
    const Sorter::SortResult result = Sorter::sortDouble(rack.list());
    EXPECT_TRUE(result.sets.empty());
    ASSERT_EQ(result.remains.size(), 22u);
    for (std::size_t i = 1; i < result.remains.size(); ++i)
        EXPECT_LE(result.remains[i - 1]->Number, result.remains[i]->Number) << rack.describe(result);
}

struct SetCase {
    const char* set;
    bool sequential;
    bool repetitive;
};

void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.set;
}

class SetValidity : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetValidity, OkeysAreWild) {
    Rack rack(GetParam().set);
    EXPECT_EQ(Sorter::isValidSequentialSet(rack.list()), GetParam().sequential);
    EXPECT_EQ(Sorter::isValidRepetitiveSet(rack.list()), GetParam().repetitive);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, SetValidity,
    ::testing::Values(SetCase{"R5 R6 R7", true, false}, SetCase{"R7 R6 R5", true, false},
                      SetCase{"R5 O R7", true, false}, SetCase{"R5 B6 R7", false, false},
                      SetCase{"R5 R6", false, false}, SetCase{"R12 R13 R1", false, false},
                      SetCase{"R12 R13 O", false, false}, SetCase{"O R12 R13", true, false},
                      SetCase{"O R1 R2", false, false}, SetCase{"R1 R2 O", true, false},
                      SetCase{"K1 K2 K3 K4 K5 K6 K7 K8 K9 K10 K11 K12 K13", true, false},
                      SetCase{"O K1 K2 K3 K4 K5 K6 K7 K8 K9 K10 K11 K12 K13", false, false},
                      SetCase{"K7 B7 R7", false, true}, SetCase{"K7 B7 R7 Y7", false, true},
                      SetCase{"K7 B7 R7 Y7 O", false, false}, SetCase{"R5 B5 O", false, true},
                      SetCase{"R5 R5 B5", false, false}, SetCase{"K7 B7 R8", false, false},
                      SetCase{"K7 B7", false, false}));

TEST(Sorter, ComparisonsOrderColoursThenNumbers) {
    const Sorter::TileData red5(nullptr, 5, Color::Red, false);
    const Sorter::TileData blue9(nullptr, 9, Color::Blue, false);
    EXPECT_EQ(Sorter::SortByNumberAscending(red5, blue9), -1);
    EXPECT_EQ(Sorter::SortByNumberDescending(red5, blue9), 1);
    EXPECT_EQ(Sorter::SortByColor(red5, blue9), 1);
    EXPECT_EQ(Sorter::SortByNumberDescendingGroupByColor(red5, blue9), 1);
    EXPECT_EQ(Sorter::SortByColorGroupByNumberDescending(red5, blue9), 1);
    EXPECT_EQ(Sorter::SortByColorGroupByNumberDescending(red5, red5), 0);
    const Sorter::TileData red9(nullptr, 9, Color::Red, false);
    EXPECT_EQ(Sorter::SortByNumberDescendingGroupByColor(red5, red9), 1);
    EXPECT_EQ(Sorter::SortByColorGroupByNumberDescending(blue9, red9), -1);
}

TEST(Sorter, UseOkeyForListLeavesEverythingWhenNoFaceHelps) {
    Rack rack("K1 R7 O");
    Sorter::TileList remains{rack.list()[0], rack.list()[1]};
    Sorter::TileList okeys{rack.list()[2]};
    EXPECT_FALSE(Sorter::useOkeyForList(remains, okeys, 3));
    EXPECT_EQ(remains.size(), 2u);
    ASSERT_EQ(okeys.size(), 1u);
    EXPECT_EQ(Face(*okeys[0]), "Y13");
}

}  // namespace
}  // namespace sortertest
