#pragma once
// A tile's identity as it was made: colour, type and number, with no scene and no round behind it.
// The 106 tiles of a round are two copies of every colour and number 1-13 plus two jokers.
#include <cstdint>

#include "game/rules/TileColor.h"

namespace okey {
namespace rules {

constexpr int kColors = 4;
constexpr int kHighestNumber = 13;
// Two copies of every colour and number, and two jokers.
constexpr int kTilesInRound = 2 * kColors * kHighestNumber + 2;

struct TileFace {
    TileEColor color = TileEColor::Black;
    TileEType type = TileEType::Number;
    int number = 1;  // 1-13; a joker's number carries no meaning

    bool IsJoker() const { return type == TileEType::Joker; }
    bool operator==(const TileFace&) const = default;
};

// The number one above n on the 1-13 ring (1 after 13): the okey's number for an indicator n.
constexpr int NextNumber(int n) {
    return n >= kHighestNumber ? 1 : n + 1;
}

}  // namespace rules
}  // namespace okey
