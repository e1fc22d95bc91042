#pragma once
// The running numbers of one game at a table: the opening thresholds in force (raised by every
// opening in the folding game), which round of how many is being played, and each seat's game
// total and score in the current round. A plain value held by the game that plays it, so two
// tables (or two tests) never share one, and a saved game copies it out and back.
#include <array>

#include "game/rules/Opening.h"
#include "game/rules/Turn.h"

namespace okey::rules {

struct GameTally {
    int minValueToOpenSerial = kDefaultValueToOpenSerial;
    int minNumberToOpenDouble = kDefaultNumberToOpenDouble;
    int round = 0;        // rounds dealt in the game, the one in play included
    int totalRounds = 3;  // rounds the game is played over
    std::array<int, kSeats> gameScores{};
    std::array<int, kSeats> roundScores{};
};

}  // namespace okey::rules
