/*
 * Keeps one round's tiles as ids, each in a single place at a time: stock, hand, indicator, rack,
 * discard pile, put pile or table. Two records are kept in step, the containers that list the ids
 * and a spot per tile that says where it lies. Most moves follow one path: check the arguments,
 * note the old spot, let Detach take the tile out into the hand, place it and write its new spot,
 * then report through Tell. Refused moves return before anything changes. Project turns the ids
 * into faces for the rules, and Consistent checks the two records against each other.
 */
#include "game/rules/LiveRound.h"

#include <algorithm>

namespace okey::rules {

namespace {
// Returned by reference when a rack, row or pile index is invalid, so it has to outlive the call.
const std::vector<int> kEmpty;
}

// Starts with the tiles unshuffled, tile id at stock position id; Reset puts in a real deal's
// order.
LiveRound::LiveRound() {
    order.resize(kTiles);
    for (int id = 0; id < kTiles; ++id) {
        order[static_cast<size_t>(id)] = id;
        spots[static_cast<size_t>(id)] = {Place::Stock, kNone, kNone, id};
    }
}

// Returns the index by which the other methods address the rack; a negative slot count gives rows
// with no slots. Reset empties racks but keeps them, so the index holds from round to round.
int LiveRound::AddRack(int slotsPerRow) {
    Rack rack;
    const size_t slots = static_cast<size_t>(std::max(0, slotsPerRow));
    for (auto& row : rack.rows) row.assign(slots, kNone);
    racks.push_back(std::move(rack));
    return RackCount() - 1;
}

int LiveRound::AddDiscardPile() {
    discards.emplace_back();
    return DiscardPileCount() - 1;
}

// Accepts only a permutation of the tile ids. With the length right and no id repeated or out of
// range, no tile can be missing, and the whole check comes before the first write, so a refused
// order leaves the round as it was.
bool LiveRound::Reset(const std::vector<int>& newOrder) {
    if (newOrder.size() != static_cast<size_t>(kTiles)) return false;
    std::array<bool, kTiles> seen{};
    for (int id : newOrder) {
        if (!ValidId(id) || seen[static_cast<size_t>(id)]) return false;
        seen[static_cast<size_t>(id)] = true;
    }
    order = newOrder;
    // Versions are raised and not set back to zero, so a number remembered from the previous round
    // does not match the emptied containers.
    ++version;
    drawn = 0;
    indicator = kNone;
    for (Rack& rack : racks) {
        for (auto& row : rack.rows) std::fill(row.begin(), row.end(), kNone);
        rack.count = 0;
        ++rack.version;
    }
    for (Pile& pile : discards) {
        pile.tiles.clear();
        ++pile.version;
    }
    putPile.clear();
    table.clear();
    for (int i = 0; i < kTiles; ++i)
        spots[static_cast<size_t>(order[static_cast<size_t>(i)])] = {Place::Stock, kNone, kNone, i};
    Tell(Change::Reset, kNone, {}, kNone);
    return true;
}

// Rewrites the spots of the tiles from position `from` on, after an insertion or removal has
// shifted them. Tiles before `from` have not moved and keep their spots.
void LiveRound::Renumber(std::vector<int>& list, Place place, int owner, size_t from) {
    for (size_t i = from; i < list.size(); ++i)
        spots[static_cast<size_t>(list[i])] = {place, owner, kNone, static_cast<int>(i)};
}

// The common first step of a move: takes the tile out of whatever holds it and leaves it in the
// hand. The caller must have checked the id, and must copy the old spot beforehand if it wants to
// report it, since that spot is overwritten here.
void LiveRound::Detach(int id) {
    ++version;
    Spot& spot = spots[static_cast<size_t>(id)];
    switch (spot.place) {
        case Place::Stock:
            // The order keeps its length (the stock hands out by position); the tile is simply no
            // longer waiting there.
        case Place::Hand:
            break;
        case Place::Indicator:
            indicator = kNone;
            break;
        case Place::Rack: {
            Rack& rack = racks[static_cast<size_t>(spot.owner)];
            rack.rows[static_cast<size_t>(spot.row)][static_cast<size_t>(spot.index)] = kNone;
            --rack.count;
            ++rack.version;
            break;
        }
        case Place::Discard: {
            Pile& pile = discards[static_cast<size_t>(spot.owner)];
            pile.tiles.erase(pile.tiles.begin() + spot.index);
            ++pile.version;
            // Closes the gap: with the tile at index 2 of 5 removed, the former 3 and 4 become 2
            // and 3. The spot still holds the old owner and index here, because the removed tile
            // is no longer in the list being renumbered.
            Renumber(pile.tiles, Place::Discard, spot.owner, static_cast<size_t>(spot.index));
            break;
        }
        case Place::PutPile:
            putPile.erase(putPile.begin() + spot.index);
            Renumber(putPile, Place::PutPile, kNone, static_cast<size_t>(spot.index));
            break;
        case Place::Table: {
            TableSet& set = table[static_cast<size_t>(spot.owner)];
            set.tiles.erase(set.tiles.begin() + spot.index);
            // The version was raised on entry, so the set gets a number it has not had before.
            set.version = version;
            Renumber(set.tiles, Place::Table, spot.owner, static_cast<size_t>(spot.index));
            break;
        }
    }
    spots[static_cast<size_t>(id)] = {Place::Hand, kNone, kNone, kNone};
}

bool LiveRound::Lift(int id) {
    if (!ValidId(id)) return false;
    const Spot from = Where(id);
    Detach(id);
    Tell(Change::Lift, id, from, kNone);
    return true;
}

// Hands out by position: `drawn` is both the number of tiles taken and the index of the next one.
// Gives kNone once the order is used up.
int LiveRound::Draw() {
    if (drawn >= kTiles) return kNone;
    const int id = order[static_cast<size_t>(drawn)];
    const Spot from = Where(id);
    Detach(id);
    ++drawn;
    Tell(Change::Draw, id, from, kNone);
    return id;
}

// Undoes the latest draw only. With drawn at 22 the tile must be order[21]; drawn then falls to 21
// and the tile waits at position 21 again, so the next Draw gives it back. Any other tile would
// not match the order and is refused.
bool LiveRound::ReturnToStock(int id) {
    if (!ValidId(id) || drawn == 0 || order[static_cast<size_t>(drawn - 1)] != id) return false;
    Detach(id);
    --drawn;
    spots[static_cast<size_t>(id)] = {Place::Stock, kNone, kNone, drawn};
    Tell(Change::ReturnToStock, id, {Place::Hand}, kNone);
    return true;
}

// Both positions must still be undrawn; as drawn is not negative, the first test also turns away
// negative positions.
bool LiveRound::SwapInStock(int a, int b) {
    if (a < drawn || b < drawn || a >= kTiles || b >= kTiles) return false;
    std::swap(order[static_cast<size_t>(a)], order[static_cast<size_t>(b)]);
    ++version;
    for (int p : {a, b}) {
        Spot& spot = spots[static_cast<size_t>(order[static_cast<size_t>(p)])];
        // A tile that has left the stock keeps its entry in the order, but its spot describes
        // where it really lies and must not be overwritten.
        if (spot.place == Place::Stock) spot.index = p;
    }
    Tell(Change::SwapInStock, kNone, {}, kNone);
    return true;
}

// Naming the present indicator again succeeds without a new version or a report. Otherwise the old
// indicator goes to the hand first, and only the new tile's move is told.
bool LiveRound::SetIndicator(int id) {
    if (!ValidId(id)) return false;
    if (indicator == id) return true;
    if (indicator != kNone) Detach(indicator);
    const Spot from = Where(id);
    Detach(id);
    indicator = id;
    spots[static_cast<size_t>(id)] = {Place::Indicator, kNone, kNone, kNone};
    Tell(Change::SetIndicator, id, from, kNone);
    return true;
}

int LiveRound::SlotsPerRow(int rack) const {
    return ValidRack(rack) ? static_cast<int>(racks[static_cast<size_t>(rack)].rows[0].size()) : 0;
}

// Gives kNone for an empty slot and for an invalid position alike, so callers that need to tell
// them apart must check the bounds themselves.
int LiveRound::At(int rack, int row, int slot) const {
    if (!ValidRack(rack) || row < 0 || row > 1 || slot < 0 || slot >= SlotsPerRow(rack)) return kNone;
    return racks[static_cast<size_t>(rack)].rows[static_cast<size_t>(row)][static_cast<size_t>(slot)];
}

const std::vector<int>& LiveRound::RackRow(int rack, int row) const {
    if (!ValidRack(rack) || row < 0 || row > 1) return kEmpty;
    return racks[static_cast<size_t>(rack)].rows[static_cast<size_t>(row)];
}

int LiveRound::RackTileCount(int rack) const {
    return ValidRack(rack) ? racks[static_cast<size_t>(rack)].count : 0;
}

uint64_t LiveRound::RackVersion(int rack) const {
    return ValidRack(rack) ? racks[static_cast<size_t>(rack)].version : 0;
}

// Puts a tile from any place into an empty slot. An occupied slot is refused before Detach runs,
// so the tile stays where it was. For a tile already on this rack the count drops by one in Detach
// and rises again here, ending unchanged.
bool LiveRound::PutOnRack(int id, int rack, int row, int slot) {
    if (!ValidId(id) || !ValidRack(rack) || row < 0 || row > 1 || slot < 0 || slot >= SlotsPerRow(rack))
        return false;
    Rack& r = racks[static_cast<size_t>(rack)];
    // This reference stays good across Detach, which blanks rack cells but does not resize the
    // rows.
    int& cell = r.rows[static_cast<size_t>(row)][static_cast<size_t>(slot)];
    if (cell == id) return true;
    if (cell != kNone) return false;
    const Spot from = Where(id);
    Detach(id);
    cell = id;
    ++r.count;
    ++r.version;
    spots[static_cast<size_t>(id)] = {Place::Rack, rack, row, slot};
    Tell(Change::PutOnRack, id, from, rack);
    return true;
}

// Slides a tile within one row. It bypasses Detach because the tile stays on the rack and the
// count must not change. At covers a bad rack, row or start slot by giving kNone, and moving to
// the same slot is refused because that slot is occupied.
bool LiveRound::MoveOnRack(int rack, int row, int from, int to) {
    const int id = At(rack, row, from);
    if (id == kNone || to < 0 || to >= SlotsPerRow(rack) || At(rack, row, to) != kNone) return false;
    Rack& r = racks[static_cast<size_t>(rack)];
    auto& cells = r.rows[static_cast<size_t>(row)];
    cells[static_cast<size_t>(to)] = id;
    cells[static_cast<size_t>(from)] = kNone;
    ++version;
    ++r.version;
    spots[static_cast<size_t>(id)].index = to;
    Tell(Change::MoveOnRack, id, {Place::Rack, rack, row, from}, rack);
    return true;
}

bool LiveRound::TakeFromRack(int id) {
    if (!ValidId(id) || Where(id).place != Place::Rack) return false;
    const Spot from = Where(id);
    Detach(id);
    Tell(Change::TakeFromRack, id, from, kNone);
    return true;
}

// Replaces the whole layout in one step, for example after sorting. The new rows must have the
// present length and hold exactly the tiles already on this rack; all of it is checked before the
// rows are replaced.
bool LiveRound::ArrangeRack(int rack, const std::array<std::vector<int>, 2>& rows) {
    if (!ValidRack(rack)) return false;
    Rack& r = racks[static_cast<size_t>(rack)];
    const size_t slots = r.rows[0].size();
    int count = 0;
    std::array<bool, kTiles> seen{};
    for (const auto& row : rows) {
        if (row.size() != slots) return false;
        for (int id : row) {
            if (id == kNone) continue;
            if (!ValidId(id) || seen[static_cast<size_t>(id)]) return false;
            const Spot& spot = Where(id);
            if (spot.place != Place::Rack || spot.owner != rack) return false;
            seen[static_cast<size_t>(id)] = true;
            ++count;
        }
    }
    // The ids seen are distinct and all from this rack, so an equal count proves that none was
    // left out: 20 ids for a rack of 21 are refused.
    if (count != r.count) return false;
    r.rows = rows;
    ++version;
    ++r.version;
    for (int row = 0; row < 2; ++row)
        for (size_t s = 0; s < slots; ++s)
            if (const int id = r.rows[static_cast<size_t>(row)][s]; id != kNone)
                spots[static_cast<size_t>(id)] = {Place::Rack, rack, row, static_cast<int>(s)};
    Tell(Change::ArrangeRack, kNone, {}, rack);
    return true;
}

// Adds one empty slot at the end of both rows, so the spots of the tiles already there remain
// right.
bool LiveRound::GrowRack(int rack) {
    if (!ValidRack(rack)) return false;
    Rack& r = racks[static_cast<size_t>(rack)];
    for (auto& row : r.rows) row.push_back(kNone);
    ++version;
    ++r.version;
    Tell(Change::GrowRack, kNone, {}, rack);
    return true;
}

const std::vector<int>& LiveRound::Discards(int pile) const {
    return ValidPile(pile) ? discards[static_cast<size_t>(pile)].tiles : kEmpty;
}

uint64_t LiveRound::DiscardVersion(int pile) const {
    return ValidPile(pile) ? discards[static_cast<size_t>(pile)].version : 0;
}

// Detach comes before the push, so a tile already on this pile moves to its top and is not listed
// twice.
bool LiveRound::Discard(int id, int pile) {
    if (!ValidId(id) || !ValidPile(pile)) return false;
    const Spot from = Where(id);
    Detach(id);
    Pile& p = discards[static_cast<size_t>(pile)];
    p.tiles.push_back(id);
    ++p.version;
    spots[static_cast<size_t>(id)] = {Place::Discard, pile, kNone, static_cast<int>(p.tiles.size()) - 1};
    Tell(Change::Discard, id, from, pile);
    return true;
}

int LiveRound::TakeDiscard(int pile) {
    if (!ValidPile(pile) || discards[static_cast<size_t>(pile)].tiles.empty()) return kNone;
    const int id = discards[static_cast<size_t>(pile)].tiles.back();
    const Spot from = Where(id);
    Detach(id);
    Tell(Change::TakeDiscard, id, from, kNone);
    return id;
}

// Takes a tile from any depth of the pile, unlike TakeDiscard, which takes the last one laid;
// Detach renumbers those above it.
bool LiveRound::RemoveDiscard(int id, int pile) {
    if (!ValidId(id) || !ValidPile(pile)) return false;
    const Spot& spot = Where(id);
    if (spot.place != Place::Discard || spot.owner != pile) return false;
    // Copied before Detach turns the tile's spot into the hand, so that the report still names the
    // pile.
    const Spot from = spot;
    Detach(id);
    Tell(Change::RemoveDiscard, id, from, kNone);
    return true;
}

bool LiveRound::PutOnPutPile(int id) {
    if (!ValidId(id)) return false;
    const Spot from = Where(id);
    Detach(id);
    putPile.push_back(id);
    spots[static_cast<size_t>(id)] = {Place::PutPile, kNone, kNone, static_cast<int>(putPile.size()) - 1};
    Tell(Change::PutOnPutPile, id, from, kNone);
    return true;
}

// Lays the tiles as a new set in the order given and returns its index, or kNone with nothing
// changed if an id is invalid, repeated or already on the table.
int LiveRound::LaySet(SetType type, const std::vector<int>& ids, int row, int column) {
    std::array<bool, kTiles> seen{};
    for (int id : ids) {
        if (!ValidId(id) || seen[static_cast<size_t>(id)] || Where(id).place == Place::Table) return kNone;
        seen[static_cast<size_t>(id)] = true;
    }
    // Sets are appended and stay in the list even when emptied, so an index remains valid until
    // Reset clears the table.
    const int set = static_cast<int>(table.size());
    table.push_back({type, {}, row, column});
    ++version;
    for (int id : ids) {
        Detach(id);
        auto& tiles = table.back().tiles;
        tiles.push_back(id);
        spots[static_cast<size_t>(id)] = {Place::Table, set, kNone, static_cast<int>(tiles.size()) - 1};
    }
    // Each Detach raised the version again, so the set is stamped after the loop with the final
    // number.
    table.back().version = version;
    Tell(Change::LaySet, kNone, {}, set);
    return set;
}

// An index equal to the set's size appends. A tile already on the table is refused, which also
// means Detach cannot shift this set between the index check and the insertion.
bool LiveRound::AddToSet(int set, int id, int index) {
    if (!ValidId(id) || set < 0 || set >= static_cast<int>(table.size())) return false;
    auto& tiles = table[static_cast<size_t>(set)].tiles;
    if (Where(id).place == Place::Table || index < 0 || index > static_cast<int>(tiles.size())) return false;
    const Spot from = Where(id);
    Detach(id);
    tiles.insert(tiles.begin() + index, id);
    table[static_cast<size_t>(set)].version = version;
    // Covers the new tile as well as those pushed along: inserting at 1 in a set of three gives
    // the new tile index 1 and moves the old 1 and 2 to 2 and 3.
    Renumber(tiles, Place::Table, set, static_cast<size_t>(index));
    Tell(Change::AddToSet, id, from, set);
    return true;
}

// Exchanges one tile of a set for another and returns the tile that came out, now in the hand;
// kNone means refused.
int LiveRound::SwapInSet(int set, int index, int id) {
    if (!ValidId(id) || set < 0 || set >= static_cast<int>(table.size())) return kNone;
    auto& tiles = table[static_cast<size_t>(set)].tiles;
    if (index < 0 || index >= static_cast<int>(tiles.size()) || Where(id).place == Place::Table) return kNone;
    const int out = tiles[static_cast<size_t>(index)];
    const Spot from = Where(id);
    Detach(id);
    tiles[static_cast<size_t>(index)] = id;
    table[static_cast<size_t>(set)].version = version;
    spots[static_cast<size_t>(id)] = {Place::Table, set, kNone, index};
    // Written directly and not through Detach, which would erase a position from the set although
    // the new tile has already filled it.
    spots[static_cast<size_t>(out)] = {Place::Hand, kNone, kNone, kNone};
    Tell(Change::SwapInSet, id, from, set, out);
    return out;
}

bool LiveRound::SetTableSetType(int set, SetType type) {
    if (set < 0 || set >= static_cast<int>(table.size())) return false;
    table[static_cast<size_t>(set)].type = type;
    table[static_cast<size_t>(set)].version = ++version;
    Tell(Change::SetTableSetType, kNone, {}, set);
    return true;
}

// Builds the rules' view of the round, with faces in place of ids. The two arrays map each seat to
// its rack and pile; an invalid index adds no tiles for that seat.
RoundState LiveRound::Project(const std::array<int, kSeats>& rackOfSeat,
                              const std::array<int, kSeats>& pileOfSeat) const {
    RoundState r;
    if (indicator != kNone) r.indicator = Face(indicator);
    // Walks the order backwards, so the next tile to be drawn ends up last in the projected stock.
    // Tiles that left the stock without being drawn are passed over.
    for (int p = kTiles - 1; p >= drawn; --p) {
        const int id = order[static_cast<size_t>(p)];
        if (Where(id).place == Place::Stock) r.stock.push_back(Face(id));
    }
    for (size_t s = 0; s < static_cast<size_t>(kSeats); ++s) {
        SeatState& seat = r.seats[s];
        if (ValidRack(rackOfSeat[s]))
            for (size_t row = 0; row < 2; ++row)
                for (int id : racks[static_cast<size_t>(rackOfSeat[s])].rows[row])
                    seat.rack.rows[row].push_back(id == kNone ? std::nullopt : std::optional(Face(id)));
        for (int id : Discards(pileOfSeat[s])) seat.discards.push_back(Face(id));
    }
    for (const TableSet& set : table) {
        // Skipping emptied sets means that a set's index in the projection can be lower than its
        // index here.
        if (set.tiles.empty()) continue;
        LaidSet laid;
        laid.type = set.type;
        for (int id : set.tiles) laid.tiles.push_back(Face(id));
        laid.row = set.row;
        laid.column = set.column;
        r.table.push_back(std::move(laid));
    }
    for (int id : putPile) r.putPile.push_back(Face(id));
    return r;
}

// Walks the containers and checks that every tile listed has the matching spot, then that each
// tile is listed the right number of times. It changes nothing.
bool LiveRound::Consistent() const {
    std::array<int, kTiles> listed{};
    // Compares the spot with the position being visited and counts the listing; the counts are
    // judged at the end.
    auto note = [&](int id, const Spot& expected) {
        if (!ValidId(id) || Where(id) != expected) return false;
        ++listed[static_cast<size_t>(id)];
        return true;
    };
    for (int p = drawn; p < kTiles; ++p) {
        const int id = order[static_cast<size_t>(p)];
        if (Where(id).place == Place::Stock && !note(id, {Place::Stock, kNone, kNone, p})) return false;
    }
    if (indicator != kNone && !note(indicator, {Place::Indicator, kNone, kNone, kNone})) return false;
    for (int k = 0; k < RackCount(); ++k) {
        int count = 0;
        for (int row = 0; row < 2; ++row) {
            const auto& cells = racks[static_cast<size_t>(k)].rows[static_cast<size_t>(row)];
            for (size_t s = 0; s < cells.size(); ++s) {
                if (cells[s] == kNone) continue;
                if (!note(cells[s], {Place::Rack, k, row, static_cast<int>(s)})) return false;
                ++count;
            }
        }
        if (count != racks[static_cast<size_t>(k)].count) return false;
    }
    for (int k = 0; k < DiscardPileCount(); ++k) {
        const auto& tiles = discards[static_cast<size_t>(k)].tiles;
        for (size_t i = 0; i < tiles.size(); ++i)
            if (!note(tiles[i], {Place::Discard, k, kNone, static_cast<int>(i)})) return false;
    }
    for (size_t i = 0; i < putPile.size(); ++i)
        if (!note(putPile[i], {Place::PutPile, kNone, kNone, static_cast<int>(i)})) return false;
    for (size_t k = 0; k < table.size(); ++k)
        for (size_t i = 0; i < table[k].tiles.size(); ++i)
            if (!note(table[k].tiles[i], {Place::Table, static_cast<int>(k), kNone, static_cast<int>(i)}))
                return false;
    // A tile in the hand is in no container, so it must be listed zero times and any other exactly
    // once. This catches a spot that names a place where the tile is not listed, which the walks
    // above cannot see.
    for (int id = 0; id < kTiles; ++id) {
        const bool inHand = Where(id).place == Place::Hand;
        if (listed[static_cast<size_t>(id)] != (inHand ? 0 : 1)) return false;
    }
    return true;
}

}  // namespace okey::rules
