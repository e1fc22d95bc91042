// Adding a tile to a set laid on the table, on plain records: what each laid set can take and
// where an offered tile goes (head, tail, next place, or the place of the okey it replaces).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/rules/RoundState.h"
#include "game/rules/TableMoves.h"

namespace okey::rules {
namespace {

using C = TileEColor;

// Read under the indicator Y1: "*" is an okey (Y2), "J" a joker (reads Y2, not wild).
const OkeyRule kRule{TileFace{C::Yellow, TileEType::Number, 1}};

SetTile Read(const std::string& code) {
    const auto face = ParseTileCode(code == "*" ? "Y2" : code);
    EXPECT_TRUE(face) << code;
    return ReadForSet(kRule, face.value_or(TileFace{}));
}

// "R3 * R5" -> the tiles as read this round.
std::vector<SetTile> Set(const std::string& codes) {
    std::vector<SetTile> out;
    std::istringstream in(codes);
    for (std::string code; in >> code;) out.push_back(Read(code));
    return out;
}

std::vector<PuttableFace> Faces(const std::string& codes, SetType type) {
    std::vector<PuttableFace> faces;
    AddPuttableFaces(Set(codes), type, faces);
    return faces;
}

constexpr SetType kRun = SetType::SequentialAscending;
constexpr SetType kGroup = SetType::Repetitive;
constexpr SetType kPair = SetType::Double;

TEST(TableMoves, WhatEachLaidSetCanTake) {
    struct Case {
        const char* set;
        SetType type;
        std::vector<PuttableFace> faces;
    };
    const Case cases[] = {
        {"R3 R4 R5", kRun, {{2, C::Red}, {6, C::Red}}},
        {"R1 R2 R3", kRun, {{4, C::Red}}},
        {"R11 R12 R13", kRun, {{10, C::Red}}},
        // An okey lists the number it stands for, after the two ends.
        {"R3 * R5", kRun, {{2, C::Red}, {6, C::Red}, {4, C::Red}}},
        {"* R2 R3", kRun, {{4, C::Red}, {1, C::Red}}},
        // A full run with an okey for 7 takes only red 7.
        {"R1 R2 R3 R4 R5 R6 * R8 R9 R10 R11 R12 R13", kRun, {{7, C::Red}}},
        {"R1 R2 R3 R4 R5 R6 R7 R8 R9 R10 R11 R12 R13", kRun, {}},
        // A joker is an ordinary yellow 2.
        {"J Y3 Y4", kRun, {{1, C::Yellow}, {5, C::Yellow}}},
        {"K7 B7 R7", kGroup, {{7, C::Yellow}}},
        // A group with an okey also lists the colours that would replace it.
        {"K7 B7 *", kGroup, {{7, C::Red}, {7, C::Yellow}}},
        {"K7 B7 R7 Y7", kGroup, {}},
        {"R9 *", kPair, {{9, C::Red}}},
        {"R9 R9", kPair, {}},
        {"R9 R8 R7", SetType::SequentialDescending, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(Faces(c.set, c.type), c.faces);
    }
}

TEST(TableMoves, FacesOfSeveralSetsAreListedOnce) {
    std::vector<PuttableFace> faces;
    AddPuttableFaces(Set("R3 R4 R5"), kRun, faces);
    AddPuttableFaces(Set("R7 R8 R9"), kRun, faces);  // red 6 again
    AddPuttableFaces(Set("K6 B6 Y6"), kGroup, faces);
    EXPECT_EQ(faces, (std::vector<PuttableFace>{{2, C::Red}, {6, C::Red}, {10, C::Red}}));
    EXPECT_TRUE(FaceListed(faces, 10, C::Red));
    EXPECT_FALSE(FaceListed(faces, 10, C::Blue));
    EXPECT_FALSE(FaceListed({}, 2, C::Red));
}

TEST(TableMoves, WhereAnOfferedTileGoes) {
    struct Case {
        const char* set;
        SetType type;
        const char* tile;
        bool tryHead;
        TableAdd expected;
    };
    const TableAdd refused{};
    const Case cases[] = {
        // Runs: the number below the head, above the tail, or the okey's own number.
        {"R3 R4 R5", kRun, "R2", false, {true, 0, false}},
        {"R3 R4 R5", kRun, "R6", false, {true, 3, false}},
        {"R3 R4 R5", kRun, "R7", false, refused},
        {"R3 R4 R5", kRun, "B6", false, refused},
        {"R3 * R5", kRun, "R4", false, {true, 1, true}},
        {"R1 R2 R3 R4 R5 R6 * R8 R9 R10 R11 R12 R13", kRun, "R7", false, {true, 6, true}},
        {"R1 R2 R3 R4 R5 R6 * R8 R9 R10 R11 R12 R13", kRun, "B7", false, refused},
        {"R1 R2 R3 R4 R5 R6 * R8 R9 R10 R11 R12 R13", kRun, "*", false, refused},
        // An okey: the head only when asked and the run does not start at 1; the head anyway when
        // the run ends at 13.
        {"R5 R6 R7", kRun, "*", true, {true, 0, false}},
        {"R5 R6 R7", kRun, "*", false, {true, 3, false}},
        {"R1 R2 R3", kRun, "*", true, {true, 3, false}},
        {"R11 R12 R13", kRun, "*", false, {true, 0, false}},
        // Groups: a missing colour, or an okey, as the next tile; a full group swaps its okey.
        {"K7 B7 R7", kGroup, "Y7", false, {true, 3, false}},
        {"K7 B7 R7", kGroup, "R7", false, refused},
        {"K7 B7 R7", kGroup, "Y8", false, refused},
        {"K7 B7 R7", kGroup, "*", false, {true, 3, false}},
        {"K7 B7 *", kGroup, "Y7", false, {true, 3, false}},
        {"K7 B7 R7 *", kGroup, "Y7", false, {true, 3, true}},
        {"K7 B7 R7 *", kGroup, "*", false, refused},
        {"K7 B7 R7 Y7", kGroup, "Y7", false, refused},
        // Pairs: only the real face replaces the okey.
        {"R9 *", kPair, "R9", false, {true, 1, true}},
        {"R9 *", kPair, "B9", false, refused},
        {"R9 *", kPair, "*", false, refused},
        {"R9 R9", kPair, "R9", false, refused},
        {"R9 R8 R7", SetType::SequentialDescending, "R6", false, refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " + " + c.tile + (c.tryHead ? " (head)" : ""));
        const TableAdd add = DecideTableAdd(Set(c.set), c.type, Read(c.tile), c.tryHead);
        EXPECT_EQ(add.accepted, c.expected.accepted);
        if (!c.expected.accepted) continue;
        EXPECT_EQ(add.index, c.expected.index);
        EXPECT_EQ(add.swapsOkey, c.expected.swapsOkey);
    }
}

// A drop's slot in the run's column against the run's head (slot runLow - 1) and tail.
TEST(TableMoves, ADropNearerTheHeadThanTheTail) {
    struct Case {
        int runLow, size, slot;
        bool nearerHead;
    };
    const Case cases[] = {
        {5, 3, 3, true},                    // left of R5 R6 R7 (slots 4-6)
        {5, 3, 4, true},                    // on the head
        {5, 3, 5, true},                    // the middle of three counts for the head
        {5, 3, 6, false},                   // on the tail
        {5, 3, 8, false}, {1, 3, 0, true},  // the rule for an okey still refuses a head before 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(NearerHead(c.runLow, c.size, c.slot), c.nearerHead);
    }
}

}  // namespace
}  // namespace okey::rules
