#pragma once
// What everybody at the table can see of the live game, as plain values: each seat's discard pile
// (the faces as they read this round, bottom first), which seat draws from it, how many tiles each
// rack holds, each seat's opening, the indicator, the stock count and the opening thresholds. A
// computer player decides from this and its own seat only: nothing here hands out a seat, a rack,
// a pile or a tile object, so nothing here can be used to look at a hidden rack or into the stock.
// It reads the table it was built from (a detached table: no seats, no tiles, no opening).
#include <optional>
#include <vector>

#include "game/flow/PlayerControllerBase.h"
#include "game/model/Tile.h"

namespace okey {

class TableContext;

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

    explicit PublicTable(const TableContext& table) : table(&table) {}

    static SeenTile Read(const Tile& tile);
    // The seat a controller plays at this table (-1: none).
    int SeatOf(const PlayerControllerBase* controller) const;
    // The seat that draws from this seat's discard pile (-1: none).
    int TakerOf(int seat) const;
    // The seat's discard pile, bottom first (empty for a seat that is not there).
    std::vector<SeenTile> Discards(int seat) const;
    // The tiles on the seat's rack (0 for a seat that is not there).
    int RackCount(int seat) const;
    PlayerControllerBase::ERoundState Opening(int seat) const;
    std::optional<SeenTile> Indicator() const;
    int StockCount() const;
    int SerialThreshold() const;
    int PairThreshold() const;

  private:
    const Seat* SeatAt(int seat) const;
    int IndexOf(const Seat* seat) const;

    const TableContext* table;
};

}  // namespace okey
