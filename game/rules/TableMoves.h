#pragma once
// The rules of adding one tile to a set laid on the table: which faces a laid set can still take
// (the table's puttable list), and where a tile offered to a set goes - the head or the tail of a
// run, the next place of a group, or the place of an okey that it replaces (the okey is handed
// back). Over the tiles as they read this round (SetTile), so the table, the put pile and the
// computer player all ask the same functions and no scene is needed to check a rule.
#include <span>
#include <vector>

#include "game/rules/SetRules.h"

namespace okey::rules {

// One tile face that some laid set can take.
struct PuttableFace {
    int Value = 0;  // 1-13
    TileEColor Color = TileEColor::Black;
    constexpr bool operator==(const PuttableFace&) const = default;
};

// Appends to `faces` every face the laid set can take that is not listed yet: a pair its real
// face once per okey in it; a group its number in every colour none of its real tiles has; a run
// the number below its head (above 1) and above its tail (up to 13) and, for every okey in it, the
// number that okey stands for, all in the run's colour. A descending run (never laid) takes
// nothing.
void AddPuttableFaces(std::span<const SetTile> set, SetType type, std::vector<PuttableFace>& faces);

// Whether the face (number and colour as read this round) is in the list. Inline: every tile asks
// it after every change of the table.
inline bool FaceListed(std::span<const PuttableFace> faces, int value, TileEColor color) {
    for (const PuttableFace& f : faces)
        if (f.Value == value && f.Color == color) return true;
    return false;
}

// Where a tile offered to a laid set goes.
struct TableAdd {
    bool accepted = false;
    // Accepted: the tile's position in the set afterwards (0 = head). With swapsOkey the okey at
    // this position leaves the set and the tile takes its place; otherwise the tile is inserted
    // here and the tiles from here on move one place back.
    int index = 0;
    bool swapsOkey = false;
};

// The decision for `tile` offered to the laid set. A run takes the number below its head or above
// its tail in its colour, or replaces the okey that stands for the tile's number; an okey offered
// to a run that can still grow goes to its head when `tryHead` is set and the run does not start
// at 1, else to its tail, or to its head when the run ends at 13. A group of fewer than four takes
// a tile of its number in a colour it lacks (or an okey) as its next tile, at most at place 3; a
// full group swaps such a tile for its okey. A pair swaps its okey for the pair's real face.
// Anything else is refused.
TableAdd DecideTableAdd(std::span<const SetTile> set, SetType type, const SetTile& tile, bool tryHead);

// Whether a tile dropped at `desiredSlot` of a run's column (slot 0 = the place of number 1) lies
// nearer the head of the run that starts at `runLow` and holds `size` tiles than its tail.
constexpr bool NearerHead(int runLow, int size, int desiredSlot) {
    const int head = runLow - 1;
    return (desiredSlot - head) < (head + size - desiredSlot);
}

}  // namespace okey::rules
