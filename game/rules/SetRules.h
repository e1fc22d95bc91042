#pragma once
// Which stretches of tiles form a set, of which kind, and what a set is worth. Works on the tiles
// as they read this round (SetTile), so it needs no scene: the rack, the table, the computer
// players and the command-line tool all ask these same functions.
#include <cstdint>
#include <span>

#include "game/rules/OkeyRule.h"
#include "game/rules/TileFace.h"

namespace okey::rules {

enum class SetType : int32_t {
    SequentialAscending = 0,   // run; numbers rise from the first tile to the last
    SequentialDescending = 1,  // run; numbers fall
    Repetitive = 2,            // group; one number, every tile another colour
    Double = 3,                // pair; two identical tiles
};

// A tile as the set rules see it: the colour and number it stands for this round (a joker reads
// as the okey's face) and whether it is wild.
struct SetTile {
    int number = 1;
    TileEColor color = TileEColor::Black;
    bool okey = false;

    bool operator==(const SetTile&) const = default;
};

// How `face` takes part in a set under `rule`.
SetTile ReadForSet(const OkeyRule& rule, const TileFace& face);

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

// Sum of what the tiles stand for: an okey its value in the set (0 in a pair), any other tile its
// number.
int SetScore(std::span<const SetTile> set, SetType type);

}  // namespace okey::rules
