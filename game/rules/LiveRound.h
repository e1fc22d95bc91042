#pragma once
// The live round's 106 tiles by id (0..105, faces as rules::TileOfId) and where each of them lies:
// the stock in drawing order, the indicator, the hand (drawn and not yet put anywhere, or on its
// way), the racks' slot rows, the discard piles, the put pile and the table's sets. Every move is
// an operation here that takes the tile out of the one place it lies and puts it into the next, so
// a tile is always in exactly one place. A move whose precondition does not hold (an unknown id,
// a taken slot, a tile that is not the one a step expects) returns false or kNone and changes
// nothing; the callers, which know such a call is a bug, assert on it.
//
// Racks and discard piles are numbered in the order they are added (the table's components add
// theirs when they are made); each keeps a version that changes with its content, so a view built
// from it knows when to build itself again.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/rules/Deal.h"
#include "game/rules/RoundState.h"
#include "game/rules/SetRules.h"
#include "game/rules/TileFace.h"

namespace okey::rules {

class LiveRound {
  public:
    static constexpr int kTiles = kTilesInRound;
    static constexpr int kNone = -1;

    enum class Place : uint8_t { Stock, Indicator, Hand, Rack, Discard, PutPile, Table };
    // Where one tile lies. owner: the rack, the discard pile or the table set; row: the rack row;
    // index: the rack slot, or the place in the stock order, a pile or a set.
    struct Spot {
        Place place = Place::Stock;
        int owner = kNone;
        int row = kNone;
        int index = kNone;
        bool operator==(const Spot&) const = default;
    };
    // A set on the table: its tiles in lying order and the table's row and column it lies in.
    // version: the store's version when the set last changed (its tiles or type), so it differs
    // from every version any set of the store had before, a new round's sets included.
    struct TableSet {
        SetType type = SetType::SequentialAscending;
        std::vector<int> tiles;
        int row = kNone;
        int column = kNone;
        uint64_t version = 0;
    };

    // Every tile in the stock in id order, nothing drawn, no racks and no discard piles.
    LiveRound();

    static TileFace Face(int id) { return TileOfId(id); }
    // Changes with every change of any place (a view of the stock order or the put pile compares it).
    uint64_t Version() const { return version; }
    static bool ValidId(int id) { return id >= 0 && id < kTiles; }
    const Spot& Where(int id) const { return spots[static_cast<size_t>(id)]; }

    // --- The table's places ---
    // A new rack of two rows of slotsPerRow empty slots; its number.
    int AddRack(int slotsPerRow);
    // A new, empty discard pile; its number.
    int AddDiscardPile();
    int RackCount() const { return static_cast<int>(racks.size()); }
    int DiscardPileCount() const { return static_cast<int>(discards.size()); }

    // A new round: every tile back in the stock in `order` (index 0 drawn first), nothing drawn,
    // no indicator, racks, piles and table emptied (racks keep their length). False, nothing
    // changed, unless order names every id once.
    bool Reset(const std::vector<int>& order);

    // --- The stock ---
    // All 106 ids in stock order, drawn or not.
    const std::vector<int>& StockOrder() const { return order; }
    int Drawn() const { return drawn; }
    int StockLeft() const { return kTiles - drawn; }
    // The next tile of the order goes into the hand (from wherever it lies); kNone when empty.
    int Draw();
    // The tile drawn last goes from the hand back on top of the stock. False unless id is that
    // tile and it is in the hand.
    bool ReturnToStock(int id);
    // Exchanges two tiles not yet drawn (positions in the order, both >= Drawn()).
    bool SwapInStock(int positionA, int positionB);

    // --- The indicator ---
    // The tile becomes the indicator (the one before, if any, goes into the hand).
    bool SetIndicator(int id);
    int Indicator() const { return indicator; }

    // --- Racks ---
    int SlotsPerRow(int rack) const;
    // The tile in a slot, kNone for an empty slot or one outside the rack.
    int At(int rack, int row, int slot) const;
    const std::vector<int>& RackRow(int rack, int row) const;
    int RackTileCount(int rack) const;
    uint64_t RackVersion(int rack) const;
    // Puts the tile into an empty slot; it leaves the place it was in.
    bool PutOnRack(int id, int rack, int row, int slot);
    // Moves the tile of slot `from` to the empty slot `to` of the same row.
    bool MoveOnRack(int rack, int row, int from, int to);
    // Takes the tile off its rack into the hand. False unless it lies on a rack.
    bool TakeFromRack(int id);
    // Lays the rack out anew: rows of the rack's length holding exactly the tiles it holds now.
    bool ArrangeRack(int rack, const std::array<std::vector<int>, 2>& rows);
    // One more slot at the end of each row.
    bool GrowRack(int rack);

    // --- Discard piles ---
    // The pile, the top last.
    const std::vector<int>& Discards(int pile) const;
    uint64_t DiscardVersion(int pile) const;
    // The tile goes on top of the pile; it leaves the place it was in.
    bool Discard(int id, int pile);
    // The top tile goes into the hand; kNone for an empty pile.
    int TakeDiscard(int pile);
    // Takes a tile out of a pile wherever it lies in it (sent elsewhere before it landed) into the
    // hand. False unless it lies on that pile.
    bool RemoveDiscard(int id, int pile);

    // --- The put pile ---
    const std::vector<int>& PutPile() const { return putPile; }
    // The tile goes onto the put pile; it leaves the place it was in.
    bool PutOnPutPile(int id);

    // --- The table ---
    const std::vector<TableSet>& TableSets() const { return table; }
    // Lays the tiles (none already on the table, none twice) as a new set at row and column; the
    // set's number, kNone when refused.
    int LaySet(SetType type, const std::vector<int>& ids, int row, int column);
    // Adds the tile to a set at position index (0 the head, the set's size its end); it leaves
    // the place it was in.
    bool AddToSet(int set, int id, int index);
    // The tile takes the place of the set's tile at index, which goes into the hand; that tile's
    // id, kNone when refused.
    int SwapInSet(int set, int index, int id);
    // A set changes its type (a run read the other way round).
    bool SetTableSetType(int set, SetType type);

    // --- Into the hand ---
    // Takes the tile out of wherever it lies into the hand (a user's pick-up, a tile sent on).
    bool Lift(int id);

    // --- Following the changes ---
    enum class Change : uint8_t {
        Reset,
        Draw,
        ReturnToStock,
        SwapInStock,
        SetIndicator,
        PutOnRack,
        MoveOnRack,
        TakeFromRack,
        ArrangeRack,
        GrowRack,
        Discard,
        TakeDiscard,
        RemoveDiscard,
        PutOnPutPile,
        LaySet,
        AddToSet,
        SwapInSet,
        SetTableSetType,
        Lift
    };
    // One change that took place: the tile it moved (kNone for a whole rack, set or stock), where
    // that tile lay before, the rack, pile or set it went to (kNone when none) and, for a swap in a
    // set, the tile that came out.
    struct ChangeNote {
        Change change = Change::Reset;
        int id = kNone;
        Spot from;
        int target = kNone;
        int other = kNone;
    };
    using Listener = std::function<void(const LiveRound&, const ChangeNote&)>;
    // Told after every change that took place (refused calls tell nothing), with the store as it is
    // now. For whoever follows a round move by move, such as a test replaying it elsewhere; nobody
    // listens in play. Listening changes nothing in the round, so a const store takes a listener.
    void SetListener(Listener listener) const { changeListener.listener = std::move(listener); }

    // The round's tiles as faces: rackOfSeat and pileOfSeat name each seat's rack and discard
    // pile (kNone: empty). The stock lists the tiles still to draw, the next one last; sets in the
    // order laid. Who opened, scores and the turn are not the store's and are left as they are.
    RoundState Project(const std::array<int, kSeats>& rackOfSeat,
                       const std::array<int, kSeats>& pileOfSeat) const;
    // Every tile is in exactly the one place its spot names, and every place lists only tiles whose
    // spot names it. What the tests ask after a sequence of moves.
    bool Consistent() const;

  private:
    struct Rack {
        std::array<std::vector<int>, 2> rows;
        int count = 0;
        uint64_t version = 0;
    };
    struct Pile {
        std::vector<int> tiles;
        uint64_t version = 0;
    };

    bool ValidRack(int rack) const { return rack >= 0 && rack < RackCount(); }
    bool ValidPile(int pile) const { return pile >= 0 && pile < DiscardPileCount(); }
    // Takes the tile out of its place; its spot becomes the hand.
    void Detach(int id);
    void Renumber(std::vector<int>& list, Place place, int owner, size_t from);

    std::array<Spot, kTiles> spots{};
    std::vector<int> order;
    int drawn = 0;
    int indicator = kNone;
    std::vector<Rack> racks;
    std::vector<Pile> discards;
    std::vector<int> putPile;
    std::vector<TableSet> table;
    uint64_t version = 0;
    // The listener belongs to this store, not to its value: a copy starts without one, and an
    // assignment keeps the one it had.
    struct ListenerSlot {
        Listener listener;
        ListenerSlot() = default;
        ListenerSlot(const ListenerSlot&) {}
        ListenerSlot& operator=(const ListenerSlot&) { return *this; }
    };
    mutable ListenerSlot changeListener;

    void Tell(Change change, int id, const Spot& from, int target, int other = kNone) const {
        if (changeListener.listener) changeListener.listener(*this, {change, id, from, target, other});
    }
};

}  // namespace okey::rules
