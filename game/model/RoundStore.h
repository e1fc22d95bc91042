#pragma once
// The live round's store as the table's components use it: where every tile lies
// (rules::LiveRound) and, beside it, the scene's Tile component of each id (made by the stock).
// The piles and racks keep no tile lists of their own: they read and change this store and build
// their Tile lists from it when it changed.
#include <array>

#include "game/rules/LiveRound.h"

namespace okey {

class Tile;

struct RoundStore {
    rules::LiveRound round;
    std::array<Tile*, rules::LiveRound::kTiles> tiles{};

    // The Tile of an id; none for kNone (an empty slot) or a tile the stock has not made.
    Tile* TileOf(int id) const {
        return rules::LiveRound::ValidId(id) ? tiles[static_cast<size_t>(id)] : nullptr;
    }
};

}  // namespace okey
