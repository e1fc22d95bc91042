#pragma once
// Which stretches of tiles form a set, of which kind, and what a set is worth. Works on the tiles
// as they read this round (SetTile), so it needs no scene: the rack, the table, the computer
// players and the command-line tool all ask these same functions.
#include <cstdint>
#include <span>

#include "game/rules/OkeyRule.h"
#include "game/rules/SetType.h"
#include "game/rules/TileFace.h"

namespace okey::rules {

// A tile as the set rules see it: the colour and number it stands for this round (a joker reads
// as the okey's face) and whether it is wild.
// Plain record with no default values, so that a buffer of them costs nothing to set up; every
// field is written by ReadForSet or by the caller.
struct SetTile {
    int number;
    TileEColor color;
    bool okey;

    bool operator==(const SetTile&) const = default;
};

// How `face` takes part in a set under `rule`.
inline SetTile ReadForSet(const OkeyRule& rule, const TileFace& face) {
    return SetTile{rule.ReadNumber(face), rule.ReadColor(face), rule.IsOkey(face)};
}

// The set kind's name as stored and printed ("SequentialAscending", ...); "Unknown" otherwise.
const char* SetTypeName(SetType type);

// Whether tiles[startIndex .. startIndex+length-1] form a set. With useSetTypeToCheck false the
// kind is detected and written to setType; with true it is checked against setType, which is left
// as it is. Okeys are wild; a joker is an ordinary tile of the okey's face. No wrap-around from 13
// to 1. A range outside `tiles` or shorter than two is no set.
bool ValidSet(std::span<const SetTile> tiles, int startIndex, int length, SetType& setType,
              bool useSetTypeToCheck);

// The number the tile at positionInSet stands for in a set of kind `type`, from the other tiles of
// the set (0 in a pair, 0 for an empty set).
int OkeyValueInSet(std::span<const SetTile> set, SetType type, int positionInSet);

// The same over a set of `size` tiles read one at a time by at(k) -> SetTile, for callers whose
// tiles are costly to read: only the tiles the answer needs are read.
template <typename ReadAt>
int OkeyValueInSetOf(int size, SetType type, int positionInSet, ReadAt&& at) {
    if (size == 0) return 0;
    switch (type) {
        case SetType::SequentialAscending:
        case SetType::SequentialDescending: {
            int n = 0;
            int i = 0;
            bool found = false;
            for (int k = 0; k < size; ++k) {
                if (k == positionInSet) continue;
                const SetTile t = at(k);
                if (!t.okey) {
                    n = t.number;
                    i = k;
                    found = true;
                    break;
                }
            }
            // A run whose only real tile is at this position (X, okey, okey): that tile tells its own
            // value; reading 0 there would put the run off the table's grid.
            if (!found && positionInSet >= 0 && positionInSet < size) {
                const SetTile t = at(positionInSet);
                if (!t.okey) {
                    n = t.number;
                    i = positionInSet;
                }
            }
            return type == SetType::SequentialAscending ? n + (positionInSet - i) : n - (positionInSet - i);
        }
        case SetType::Repetitive: {
            const int p = ((positionInSet % size) + size) % size;
            const SetTile after = at((p + 1) % size);
            if (!after.okey) return after.number;
            return at((p + 2) % size).number;
        }
        case SetType::Double:
            return 0;
    }
    return 0;
}

// Sum of what the tiles stand for: an okey its value in the set (0 in a pair), any other tile its
// number.
int SetScore(std::span<const SetTile> set, SetType type);

}  // namespace okey::rules
