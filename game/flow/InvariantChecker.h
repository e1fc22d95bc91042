#pragma once
// Whole-table consistency checks for tests and the simulation tool, run between turns:
//   - each of the stock's tiles is in exactly one place: the stock, the indicator, a rack, a discard
//     pile, the put pile or a table row;
//   - a tile's Set and the set's tile list agree, and a rack's sets hold only tiles of that rack;
//   - the table holds only valid sets;
//   - the round and game scores add up, and the score table shows them;
//   - a settled round's scores are what the settlement rules give for the racks left.
// Each check returns an empty string when everything holds, else a message naming the tile or the
// score that is wrong.
#include <string>

#include "game/flow/GameManager.h"

namespace okey {

class Tile;

class InvariantChecker {
  public:
    static std::string CheckTiles(const GameManager& gameManager);
    static std::string CheckScores(const GameManager& gameManager);
    static std::string CheckSettlement(const GameManager::RoundReport& report);
    // CheckTiles and CheckScores, the message prefixed with the game, round and turn.
    static std::string Check(const GameManager& gameManager);

    // "R5", "K13", "J" (the tile as made, without the okey reading).
    static std::string TileName(const Tile* tile);
};

}  // namespace okey
