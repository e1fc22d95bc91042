#pragma once
// What everybody at the table can see of the live game, as plain values: each seat's discard pile
// (the faces as they read this round, bottom first), which seat draws from it, how many tiles each
// rack holds, each seat's opening, the indicator, the stock count and the opening thresholds. A
// computer player decides from this and its own seat only: nothing here hands out a seat, a rack,
// a pile or a tile object, so nothing here can be used to look at a hidden rack or into the stock.
#include <optional>
#include <vector>

#include "game/flow/PlayerControllerBase.h"
#include "game/model/Tile.h"

namespace okey {

// A tile as anyone at the table reads it this round.
struct SeenTile {
    Tile::EColor color = Tile::EColor::Black;
    int number = 0;
    bool okey = false;  // wild this round
    bool operator==(const SeenTile&) const = default;
};

class PublicTable {
  public:
    static constexpr int kSeats = 4;

    static SeenTile Read(const Tile& tile);
    // The seat a controller plays (-1: none, or no game).
    static int SeatOf(const PlayerControllerBase* controller);
    // The seat that draws from this seat's discard pile (-1: none).
    static int TakerOf(int seat);
    // The seat's discard pile, bottom first (empty for a seat that is not there).
    static std::vector<SeenTile> Discards(int seat);
    // The tiles on the seat's rack (0 for a seat that is not there).
    static int RackCount(int seat);
    static PlayerControllerBase::ERoundState Opening(int seat);
    static std::optional<SeenTile> Indicator();
    static int StockCount();
    static int SerialThreshold();
    static int PairThreshold();
};

}  // namespace okey
