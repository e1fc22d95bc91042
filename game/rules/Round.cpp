/*
 * Plays a round one move at a time on plain data: Apply hands a Move to the helper for its kind
 * and returns an Outcome that says what happened or why it was refused. Each helper makes all its
 * checks before its first change, so a refused move leaves the round as it was. round.turn carries
 * what later moves of the same turn need, such as the tiles laid, a taken discard and whether an
 * undo was used, and is cleared when the turn or the round ends. A rack emptied by laying or
 * discarding ends the round through EndRound, and any other discard goes through EndTurn. The
 * public queries at the end are also what the moves themselves use to read racks and table.
 */
#include "game/rules/Round.h"

#include <algorithm>

#include "game/rules/Settlement.h"
#include "game/rules/TableMoves.h"

namespace okey::rules {

namespace {

using Slot = std::optional<TileFace>;

bool ValidSeat(int seat) {
    return seat >= 0 && seat < kSeats;
}

// Gives null for a place outside the rack, so callers can turn bad input into a Malformed refusal.
// The pointer is good until the row grows or is replaced; FirstFree may do the former.
Slot* SlotAt(RackState& rack, const RackSlot& at) {
    if (at.row < 0 || at.row >= kRackRows) return nullptr;
    auto& row = rack.rows[static_cast<size_t>(at.row)];
    if (at.slot < 0 || at.slot >= static_cast<int>(row.size())) return nullptr;
    return &row[static_cast<size_t>(at.slot)];
}

// The first empty slot, row 0 first, left to right; a full rack grows by one slot in each row.
Slot& FirstFree(RackState& rack) {
    for (auto& row : rack.rows)
        for (Slot& s : row)
            if (!s) return s;
    // Both rows grow together because Arrange accepts only rows of equal length. Growing may move
    // a row's slots in memory, so a pointer or reference to a slot taken before this call may no
    // longer be used.
    for (auto& row : rack.rows) row.emplace_back();
    return rack.rows[0].back();
}

// The first slot holding the face, or none.
Slot* FindOnRack(RackState& rack, const TileFace& face) {
    for (auto& row : rack.rows)
        for (Slot& s : row)
            if (s && *s == face) return &s;
    return nullptr;
}

// A face as a number 0..52 (jokers 52), for counting.
int Kind(const TileFace& face) {
    // Jokers get the number after the last ordinary face. With 13 numbers to a colour, number 5 of
    // the colour with value 2 gives 2 * 13 + 4 = 30.
    if (face.IsJoker()) return kColors * kHighestNumber;
    return static_cast<int>(face.color) * kHighestNumber + (face.number - 1);
}

// Compares the racks as bags of faces, whatever their slots and row lengths. Tiles of a count up
// and tiles of b count down, so a face b holds too often drops below zero and fails at once.
bool SameTiles(const RackState& a, const RackState& b) {
    std::array<int, kColors * kHighestNumber + 1> count{};
    for (const auto& row : a.rows)
        for (const Slot& s : row)
            if (s) ++count[static_cast<size_t>(Kind(*s))];
    for (const auto& row : b.rows)
        for (const Slot& s : row)
            if (s && --count[static_cast<size_t>(Kind(*s))] < 0) return false;
    // Catches what b lacks: a face held twice in a and once in b leaves a count of 1.
    return std::all_of(count.begin(), count.end(), [](int c) { return c == 0; });
}

std::vector<SetTile> Read(const OkeyRule& rule, const std::vector<TileFace>& faces) {
    std::vector<SetTile> out;
    out.reserve(faces.size());
    for (const TileFace& f : faces) out.push_back(ReadForSet(rule, f));
    return out;
}

// The turn state of a seat: the round's when it is the seat's turn, Waiting otherwise.
TurnState TurnOf(const Round& round, int seat) {
    // The round keeps a single turn state, the one of the seat to play, so every rule check must
    // go through here to get the right answer for another seat.
    return seat == round.state.turn ? round.state.turnState : TurnState::Waiting;
}

// For a move the game's rules forbid: carries the message key for the player. Refuse below leaves
// the message empty.
Outcome RuleRefusal(MoveRefusal message) {
    Outcome out;
    out.refusal = Refusal::Rule;
    out.message = message;
    return out;
}

Outcome Refuse(Refusal why) {
    Outcome out;
    out.refusal = why;
    return out;
}

// The sets' indices in table order: row by row, each row's columns left to right (a set whose
// place is not known comes after all placed ones, in list order).
std::vector<int> TableOrder(const Round& round) {
    // Sorts indices and leaves the table itself alone, because moves and the undo records name a
    // set by its index in the list.
    const auto& table = round.state.table;
    std::vector<int> order(table.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const LaidSet& x = table[static_cast<size_t>(a)];
        const LaidSet& y = table[static_cast<size_t>(b)];
        const bool px = x.row >= 0 && x.column >= 0;
        const bool py = y.row >= 0 && y.column >= 0;
        if (px != py) return px;
        // Two sets without a place compare as equal, and the stable sort then keeps them in list
        // order.
        if (!px) return false;
        if (x.row != y.row) return x.row < y.row;
        return x.column < y.column;
    });
    return order;
}

// The first empty place of the set's kind: serial columns for runs and groups, pair columns for
// pairs, each column searched from row 0; false when every place of the kind is taken.
bool FirstEmptyPlace(const Round& round, bool pair, int& row, int& column) {
    // Pair columns follow the serial ones. With 3 serial and 2 pair columns, runs and groups
    // search columns 0 to 2 and pairs 3 to 4. When nothing is free, row and column keep the
    // caller's values.
    const TableShape& shape = round.rules.table;
    const int first = pair ? shape.serialColumns : 0;
    const int last = pair ? shape.serialColumns + shape.doubleColumns : shape.serialColumns;
    for (int c = first; c < last; ++c) {
        for (int v = 0; v < shape.rows; ++v) {
            const bool taken = std::any_of(round.state.table.begin(), round.state.table.end(),
                                           [&](const LaidSet& s) { return s.row == v && s.column == c; });
            if (!taken) {
                row = v;
                column = c;
                return true;
            }
        }
    }
    return false;
}

// The points go onto the score at once, apart from the settlement at the round's end; the count of
// penalties is kept beside it.
void AddPenalty(Round& round, int seat, Outcome& out) {
    round.state.seats[static_cast<size_t>(seat)].score += kPenaltyPoints;
    ++round.penalties[static_cast<size_t>(seat)];
    out.penalty = true;
}

// Settles the racks as they lie now, so the caller must have taken the last tile off the rack
// first. From here on Apply refuses every move with RoundOver, which also keeps the settlement
// from being added twice.
void EndRound(Round& round, int finisher, FinishType finish, Outcome& out) {
    RoundEnding& end = round.ending;
    end.over = true;
    end.finish = finish;
    end.finisher = finisher;
    end.settled = SettleNow(round, finisher, finish);
    for (int s = 0; s < kSeats; ++s)
        round.state.seats[static_cast<size_t>(s)].score += end.settled[static_cast<size_t>(s)];
    // Nothing of the last turn can be undone or put back once the round is settled.
    round.turn = TurnMemory{};
    out.ending = end;
}

// The turn passes on, or the round ends when the stock is empty.
void EndTurn(Round& round, Outcome& out) {
    // Cleared before the next seat starts, so that seat cannot undo tiles laid by this one or
    // inherit its used undo.
    round.turn = TurnMemory{};
    // The test comes after the discard, so the seat that drew the last tile still plays its turn
    // to the end. The next seat gets no turn, not even to take that discard. With no finisher, -1
    // is passed.
    if (round.state.stock.empty()) {
        EndRound(round, -1, FinishType::Regular, out);
        return;
    }
    round.state.turn = (round.state.turn + 1) % kSeats;
    round.state.turnState = TurnState::Began;
    out.turnEnded = true;
}

bool OtherSeatOpened(const Round& round, int seat) {
    for (int s = 0; s < kSeats; ++s)
        if (s != seat && round.state.seats[static_cast<size_t>(s)].opened != OpenState::NotOpen) return true;
    return false;
}

// Looks at the sets on the table, not at how the seats opened.
bool PairsOnTable(const Round& round) {
    return std::any_of(round.state.table.begin(), round.state.table.end(),
                       [](const LaidSet& s) { return s.type == SetType::Double; });
}

// Draws the top tile of the stock when fromPile is true, and otherwise the top discard of the seat
// before. The tile goes to the slot the move names, or to the first free one when it names none.
Outcome DrawFrom(Round& round, const Move& move, bool fromPile) {
    if (const MoveRefusal r = CheckDraw(TurnOf(round, move.seat)); r.Refused()) return RuleRefusal(r);
    SeatState& seat = round.state.seats[static_cast<size_t>(move.seat)];
    Slot* target = nullptr;
    if (move.slot) {
        target = SlotAt(seat.rack, *move.slot);
        // A named slot must exist and be empty, or the tile lying there would be lost.
        if (!target || *target) return Refuse(Refusal::Malformed);
    }
    // Adding kSeats - 1 steps one seat back without going negative: seat 0 takes from seat kSeats
    // - 1.
    std::vector<TileFace>& source =
        fromPile ? round.state.stock
                 : round.state.seats[static_cast<size_t>((move.seat + kSeats - 1) % kSeats)].discards;
    if (source.empty()) return Refuse(Refusal::Nothing);
    // Copied before the pop, which destroys the element that back() refers to.
    const TileFace tile = source.back();
    source.pop_back();
    (target ? *target : FirstFree(seat.rack)) = tile;
    if (fromPile) {
        round.state.turnState = TurnState::DrawedFromPile;
    } else {
        round.state.turnState = TurnState::DrawedFromDrop;
        // Remembered so that PutBack can return this very face. Laying a tile or opening clears
        // it.
        round.turn.takenDiscard = tile;
    }
    return {};
}

// Asks no turn rule, so a seat may sort its rack while others play. The layout replaces the rack
// whole, and its rows may be longer or shorter than before.
Outcome Arrange(Round& round, const Move& move) {
    SeatState& seat = round.state.seats[static_cast<size_t>(move.seat)];
    const auto& rows = move.layout.rows;
    if (rows[0].size() != rows[1].size() || rows[0].empty()) return Refuse(Refusal::Malformed);
    // Without this test a layout could add, drop or exchange tiles.
    if (!SameTiles(seat.rack, move.layout)) return Refuse(Refusal::Malformed);
    seat.rack = move.layout;
    return {};
}

// Lays all sets of one kind from the rack in a single move. The sets are read from how the tiles
// lie now, so the player must have arranged them with gaps between them first.
Outcome Open(Round& round, const Move& move, OpeningKind kind) {
    const int s = move.seat;
    SeatState& seat = round.state.seats[static_cast<size_t>(s)];
    const OkeyRule rule = round.Rule();
    // Read once and used for both counting and laying. The starts and lengths stay right during
    // the laying, since that empties slots without shifting tiles.
    const std::vector<RackSet> sets = RackSets(seat.rack, rule);
    int serialValue = 0;
    int pairs = 0;
    // Every set counts towards its own kind, pairs by number and the others by score; the check
    // below uses the total for the kind asked for.
    for (const RackSet& set : sets) {
        std::vector<SetTile> tiles;
        const auto& row = seat.rack.rows[static_cast<size_t>(set.row)];
        for (int k = 0; k < set.length; ++k)
            tiles.push_back(ReadForSet(rule, *row[static_cast<size_t>(set.start + k)]));
        if (set.type == SetType::Double)
            ++pairs;
        else
            serialValue += SetScore(tiles, set.type);
    }
    const TurnState turnState = TurnOf(round, s);
    const OpeningCheck check =
        kind == OpeningKind::Serials
            ? CheckOpenSerial(turnState, seat.opened, serialValue, round.minValueToOpenSerial)
            : CheckOpenDouble(turnState, seat.opened, pairs, round.minNumberToOpenDouble,
                              PairsOnTable(round));
    if (!check.Allowed()) return RuleRefusal(check.refusal);
    // Needed for a seat that has opened already: it may pass the check with a total of zero, and
    // the move would then succeed without laying anything.
    if (std::none_of(sets.begin(), sets.end(),
                     [&](const RackSet& set) { return LaidByOpening(kind, set.type); }))
        return Refuse(Refusal::Nothing);

    // Kept because seat.opened changes below, and the finish depends on whether this action was
    // the seat's first opening.
    const OpenState before = seat.opened;
    for (const RackSet& set : sets) {
        if (!LaidByOpening(kind, set.type)) continue;
        int row = -1;
        int column = -1;
        // No empty place of the kind left: the set stays on the rack.
        if (!FirstEmptyPlace(round, set.type == SetType::Double, row, column)) continue;
        LaidSet laid;
        laid.type = set.type;
        laid.row = row;
        laid.column = column;
        auto& rackRow = seat.rack.rows[static_cast<size_t>(set.row)];
        for (int k = 0; k < set.length; ++k) {
            Slot& slot = rackRow[static_cast<size_t>(set.start + k)];
            laid.tiles.push_back(*slot);
            slot.reset();
        }
        // Runs lie on the table rising.
        if (laid.type == SetType::SequentialDescending) {
            // A run lying 9, 8, 7 on the rack goes down as 7, 8, 9. Tiles and type must change
            // together, as positions in the set are read by its type.
            std::reverse(laid.tiles.begin(), laid.tiles.end());
            laid.type = SetType::SequentialAscending;
        }
        // Appending keeps the indices of earlier sets valid for the undo records. The set itself
        // gets no record in round.turn.laid, so Undo never takes back an opening.
        round.state.table.push_back(std::move(laid));
    }
    seat.opened = check.becomes;
    // Laying more sets later leaves the thresholds alone. In a folding game a first opening worth
    // 120 points raises the serial threshold to 121; in other games it stays.
    if (check.firstOpening) {
        round.turn.openedThisTurn = true;
        if (kind == OpeningKind::Serials)
            round.minValueToOpenSerial =
                ThresholdAfterOpening(round.rules.folding, round.minValueToOpenSerial, serialValue);
        else
            round.minNumberToOpenDouble =
                ThresholdAfterOpening(round.rules.folding, round.minNumberToOpenDouble, pairs);
    }
    // From now on the taken tile cannot go back to the previous seat's pile.
    round.turn.takenDiscard.reset();
    Outcome out;
    if (seat.rack.TileCount() == 0) {
        // A user's first opening that empties the rack counts by itself, while for other seats it
        // also matters whether somebody else has opened.
        const FromHandRule fromHand = round.rules.seats[static_cast<size_t>(s)] == SeatKind::User
                                          ? FromHandRule::AnyFirstOpening
                                          : FromHandRule::FirstOpeningAtTable;
        EndRound(round, s, FinishAfterOpening(before, seat.opened, fromHand, OtherSeatOpened(round, s)), out);
    }
    return out;
}

// Lays the tile of `slot` into set `setIndex` as `add` decided.
void Lay(Round& round, int s, Slot& slot, int setIndex, const TableAdd& add, Outcome& out) {
    SeatState& seat = round.state.seats[static_cast<size_t>(s)];
    LaidSet& set = round.state.table[static_cast<size_t>(setIndex)];
    // Copied first, because slot refers into the rack and the next line empties it. Emptying it
    // early also leaves room for a won okey, so the rack does not grow.
    const TileFace tile = *slot;
    slot.reset();
    LaidTile record{setIndex, add.index, tile, std::nullopt};
    if (add.swapsOkey) {
        TileFace& place = set.tiles[static_cast<size_t>(add.index)];
        // The okey must be saved before the tile overwrites it. It then goes to the rack, whose
        // tile count stays the same, so a swap never ends the round.
        record.okey = place;
        place = tile;
        FirstFree(seat.rack) = *record.okey;
        out.okeyReturned = record.okey;
    } else {
        // Index 0 puts the tile before the head, and an index equal to the set's size puts it at
        // the end.
        set.tiles.insert(set.tiles.begin() + add.index, tile);
    }
    // The recorded index holds only if undo runs backwards. Laying 9 at index 3 of 6, 7, 8 and
    // then 5 at index 0 moves the 9 to index 4; taking back the 5 first brings it to 3 again.
    round.turn.laid.push_back(record);
    round.turn.takenDiscard.reset();
    out.set = setIndex;
    out.index = add.index;
    if (seat.rack.TileCount() == 0) EndRound(round, s, FinishAfterLaying(seat.opened), out);
}

// Serves both AddToSet and SwapOkey. They differ in one point: SwapOkey is refused when the tile
// would merely extend the set, while AddToSet also accepts a swap.
Outcome AddToSet(Round& round, const Move& move) {
    const int s = move.seat;
    SeatState& seat = round.state.seats[static_cast<size_t>(s)];
    if (const MoveRefusal r = CheckTableDrop(TurnOf(round, s), seat.opened); r.Refused())
        return RuleRefusal(r);
    Slot* slot = move.slot ? SlotAt(seat.rack, *move.slot) : nullptr;
    if (!slot || !*slot || move.set < 0 || move.set >= static_cast<int>(round.state.table.size()))
        return Refuse(Refusal::Malformed);
    // Asks about the whole table first; whether the named set takes the tile is decided further
    // down.
    if (!FitsTable(round, **slot)) return Refuse(Refusal::NotTaken);
    const OkeyRule rule = round.Rule();
    const LaidSet& set = round.state.table[static_cast<size_t>(move.set)];
    const std::vector<SetTile> tiles = Read(rule, set.tiles);
    // Without a desired slot, or with an empty set, the head is not tried first.
    const bool tryHead =
        move.desiredSlot && !tiles.empty() &&
        NearerHead(OkeyValueInSet(tiles, set.type, 0), static_cast<int>(tiles.size()), *move.desiredSlot);
    const TableAdd add = DecideTableAdd(tiles, set.type, ReadForSet(rule, **slot), tryHead);
    if (!add.accepted || (move.kind == MoveKind::SwapOkey && !add.swapsOkey))
        return Refuse(Refusal::NotTaken);
    Outcome out;
    Lay(round, s, *slot, move.set, add, out);
    return out;
}

// The caller names no set: the tile goes to the first one in table order that takes it, which may
// also swap out an okey.
Outcome PutOnPutPile(Round& round, const Move& move) {
    const int s = move.seat;
    SeatState& seat = round.state.seats[static_cast<size_t>(s)];
    // Asked separately although MayPutOnPutPile repeats it, so that a turn or opening refusal
    // carries its message. What can still fail there is the fit, which gives NotTaken.
    if (const MoveRefusal r = CheckTableDrop(TurnOf(round, s), seat.opened); r.Refused())
        return RuleRefusal(r);
    Slot* slot = move.slot ? SlotAt(seat.rack, *move.slot) : nullptr;
    if (!slot || !*slot) return Refuse(Refusal::Malformed);
    if (!MayPutOnPutPile(TurnOf(round, s), seat.opened, FitsTable(round, **slot)))
        return Refuse(Refusal::NotTaken);
    const OkeyRule rule = round.Rule();
    const SetTile tile = ReadForSet(rule, **slot);
    for (const int i : TableOrder(round)) {
        const LaidSet& set = round.state.table[static_cast<size_t>(i)];
        const TableAdd add = DecideTableAdd(Read(rule, set.tiles), set.type, tile, false);
        if (!add.accepted) continue;
        Outcome out;
        Lay(round, s, *slot, i, add, out);
        return out;
    }
    return Refuse(Refusal::NotTaken);
}

// Takes back the tile laid last, one per call. A tile that emptied the rack is out of reach, since
// laying it ended the round.
Outcome Undo(Round& round, const Move& move) {
    const int s = move.seat;
    const UndoCheck check =
        CheckUndo(TurnOf(round, s), s == round.state.turn ? static_cast<int>(round.turn.laid.size()) : 0,
                  round.turn.undoneThisTurn);
    if (check.refusal.Refused()) return RuleRefusal(check.refusal);
    SeatState& seat = round.state.seats[static_cast<size_t>(s)];
    const LaidTile last = round.turn.laid.back();
    if (last.set < 0 || last.set >= static_cast<int>(round.state.table.size()))
        return Refuse(Refusal::Malformed);
    LaidSet& set = round.state.table[static_cast<size_t>(last.set)];
    // The record must still match the table: removing by index alone could take out a different
    // tile.
    if (last.index < 0 || last.index >= static_cast<int>(set.tiles.size()) ||
        set.tiles[static_cast<size_t>(last.index)] != last.tile)
        return Refuse(Refusal::Malformed);
    if (last.okey) {
        // Searched by face, because the player may have moved the okey since. Both okeys have the
        // same face, so either one will do. If it is no longer on the rack the undo is refused
        // before anything has changed.
        Slot* okey = FindOnRack(seat.rack, *last.okey);
        if (!okey) return Refuse(Refusal::Malformed);
        okey->reset();
        set.tiles[static_cast<size_t>(last.index)] = *last.okey;
    } else {
        set.tiles.erase(set.tiles.begin() + last.index);
    }
    // Placed after the okey has left, so its slot can be reused. The tile goes to the first free
    // slot, not necessarily the one it came from.
    FirstFree(seat.rack) = last.tile;
    round.turn.laid.pop_back();
    Outcome out;
    out.warnNextUndoCosts = check.warnNextCosts;
    if (check.penalty) AddPenalty(round, s, out);
    // Set after the check has been used, so the first undo is free and warns, and the second adds
    // kPenaltyPoints.
    round.turn.undoneThisTurn = true;
    return out;
}

// Undoes the taking of a discard: the tile returns to the top of the previous seat's pile and the
// turn is back at its start, so the seat may draw again.
Outcome PutBack(Round& round, const Move& move) {
    const int s = move.seat;
    if (s != round.state.turn || !round.turn.takenDiscard) return Refuse(Refusal::Nothing);
    SeatState& seat = round.state.seats[static_cast<size_t>(s)];
    const TileFace tile = *round.turn.takenDiscard;
    // Without a slot the tile is searched by face. A named slot must hold that same face, or
    // another tile could be handed back in its place.
    Slot* slot = move.slot ? SlotAt(seat.rack, *move.slot) : FindOnRack(seat.rack, tile);
    if (!slot || !*slot || **slot != tile) return Refuse(Refusal::Malformed);
    slot->reset();
    round.state.seats[static_cast<size_t>((s + kSeats - 1) % kSeats)].discards.push_back(tile);
    round.turn.takenDiscard.reset();
    round.state.turnState = TurnState::Began;
    return {};
}

Outcome Discard(Round& round, const Move& move) {
    const int s = move.seat;
    SeatState& seat = round.state.seats[static_cast<size_t>(s)];
    if (const MoveRefusal r = CheckDiscard(TurnOf(round, s), seat.opened); r.Refused()) return RuleRefusal(r);
    Slot* slot = move.slot ? SlotAt(seat.rack, *move.slot) : nullptr;
    if (!slot || !*slot) return Refuse(Refusal::Malformed);
    const TileFace tile = **slot;
    DiscardMove d;
    d.opened = seat.opened;
    d.tileIsOkey = round.Rule().IsOkey(tile);
    d.tileWasPuttable = FitsTable(round, tile);
    // For a seat not played by the user this stays false, so its last okey ends the round as Okey.
    d.openedThisTurn =
        round.turn.openedThisTurn && round.rules.seats[static_cast<size_t>(s)] == SeatKind::User;
    // Emptied before the count: discarding from a rack of one tile must give 0 left, which is what
    // ends the round.
    slot->reset();
    d.tilesLeftOnRack = seat.rack.TileCount();
    seat.discards.push_back(tile);
    const DiscardResult result = DecideDiscard(d);
    Outcome out;
    // A penalty needs tiles left, so it never meets a finish by this seat, but it can come just
    // before EndTurn ends the round on an empty stock.
    if (result.penalty) AddPenalty(round, s, out);
    if (result.endsRound)
        EndRound(round, s, result.finish, out);
    else
        EndTurn(round, out);
    return out;
}

}  // namespace

Round StartRound(const DealtRound& deal, const RoundRules& rules, int slotsPerRow) {
    Round round;
    round.rules = rules;
    round.state.indicator = deal.indicator;
    // Reversed because draws take from the back: a deal listing A, B, C is stored as C, B, A, and
    // A is drawn first.
    round.state.stock.assign(deal.stock.rbegin(), deal.stock.rend());
    const int rowLength = std::max(1, slotsPerRow);
    for (int s = 0; s < kSeats; ++s) {
        RackState& rack = round.state.seats[static_cast<size_t>(s)].rack;
        for (auto& row : rack.rows) row.assign(static_cast<size_t>(rowLength), std::nullopt);
        for (const TileFace& tile : deal.racks[static_cast<size_t>(s)]) FirstFree(rack) = tile;
    }
    round.state.turn = std::clamp(deal.options.startingSeat, 0, kSeats - 1);
    // The starting seat begins as if it had drawn, so its turn leads to a discard and a draw is
    // refused.
    round.state.turnState = TurnState::DrawedFromPile;
    return round;
}

// Takes the state as given, without checking it. Turn memory, penalties and thresholds are those
// of a new Round, so tiles laid earlier in the current turn cannot be undone.
Round RoundFromState(const RoundState& state, const RoundRules& rules) {
    Round round;
    round.state = state;
    round.rules = rules;
    return round;
}

Outcome Apply(Round& round, const Move& move) {
    if (round.ending.over) return Refuse(Refusal::RoundOver);
    // Must come before the switch, as the helpers use the seat as an index without testing it.
    if (!ValidSeat(move.seat)) return Refuse(Refusal::Malformed);
    switch (move.kind) {
        case MoveKind::Draw:
            return DrawFrom(round, move, true);
        case MoveKind::TakeDiscard:
            return DrawFrom(round, move, false);
        case MoveKind::Arrange:
            return Arrange(round, move);
        case MoveKind::OpenSerials:
            return Open(round, move, OpeningKind::Serials);
        case MoveKind::OpenPairs:
            return Open(round, move, OpeningKind::Pairs);
        case MoveKind::AddToSet:
        case MoveKind::SwapOkey:
            return AddToSet(round, move);
        case MoveKind::PutOnPutPile:
            return PutOnPutPile(round, move);
        case MoveKind::Undo:
            return Undo(round, move);
        case MoveKind::PutBack:
            return PutBack(round, move);
        case MoveKind::Discard:
            return Discard(round, move);
    }
    return Refuse(Refusal::Malformed);
}

// Plays the move on a copy, so the answer is exactly what Apply would give, penalties and round
// end included. Each call copies the whole round.
Outcome Check(const Round& round, const Move& move) {
    Round trial = round;
    return Apply(trial, move);
}

// Splits each row at its empty slots and tests each stretch as a whole. With slots 0 to 2 and 4 to
// 5 filled, the stretches start at 0 with length 3 and at 4 with length 2. A valid run with one
// stray tile touching it yields no set at all.
std::vector<RackSet> RackSets(const RackState& rack, const OkeyRule& rule) {
    std::vector<RackSet> sets;
    std::vector<SetTile> stretch;
    for (int r = 0; r < kRackRows; ++r) {
        const auto& row = rack.rows[static_cast<size_t>(r)];
        const int n = static_cast<int>(row.size());
        int s = 0;
        while (s < n) {
            if (!row[static_cast<size_t>(s)]) {
                ++s;
                continue;
            }
            int e = s;
            stretch.clear();
            while (e < n && row[static_cast<size_t>(e)])
                stretch.push_back(ReadForSet(rule, *row[static_cast<size_t>(e++)]));
            SetType type = SetType::SequentialAscending;
            // ValidSet puts the kind it finds into type, which is then stored with the set.
            if (ValidSet(stretch, 0, e - s, type, false)) sets.push_back({r, s, e - s, type});
            s = e;
        }
    }
    return sets;
}

// Adds up the scores the way Open does for its serial check, so the number shown for a rack agrees
// with what an opening would be measured by.
int SerialValue(const RackState& rack, const OkeyRule& rule) {
    int total = 0;
    for (const RackSet& set : RackSets(rack, rule)) {
        if (set.type == SetType::Double) continue;
        std::vector<SetTile> tiles;
        const auto& row = rack.rows[static_cast<size_t>(set.row)];
        for (int k = 0; k < set.length; ++k)
            tiles.push_back(ReadForSet(rule, *row[static_cast<size_t>(set.start + k)]));
        total += SetScore(tiles, set.type);
    }
    return total;
}

int PairCount(const RackState& rack, const OkeyRule& rule) {
    const std::vector<RackSet> sets = RackSets(rack, rule);
    return static_cast<int>(
        std::count_if(sets.begin(), sets.end(), [](const RackSet& s) { return s.type == SetType::Double; }));
}

// Gives one number per tile in lying order. An okey has no fixed number, so its value comes from
// its position in the set. An unknown set gives an empty list.
std::vector<int> SetValues(const Round& round, int set) {
    std::vector<int> values;
    if (set < 0 || set >= static_cast<int>(round.state.table.size())) return values;
    const LaidSet& laid = round.state.table[static_cast<size_t>(set)];
    const std::vector<SetTile> tiles = Read(round.Rule(), laid.tiles);
    for (int p = 0; p < static_cast<int>(tiles.size()); ++p) {
        const SetTile& t = tiles[static_cast<size_t>(p)];
        values.push_back(t.okey ? OkeyValueInSet(tiles, laid.type, p) : t.number);
    }
    return values;
}

std::vector<PuttableFace> PuttableFaces(const Round& round) {
    const OkeyRule rule = round.Rule();
    std::vector<PuttableFace> faces;
    for (const int i : TableOrder(round)) {
        const LaidSet& set = round.state.table[static_cast<size_t>(i)];
        AddPuttableFaces(Read(rule, set.tiles), set.type, faces);
    }
    return faces;
}

bool FitsTable(const Round& round, const TileFace& face) {
    const OkeyRule rule = round.Rule();
    // An okey is accepted as soon as one set lies on the table, without looking at the listed
    // faces. Other tiles are compared by what they read as, so a joker fits where the okey's own
    // face would.
    if (rule.IsOkey(face)) return !round.state.table.empty();
    return FaceListed(PuttableFaces(round), rule.ReadNumber(face), rule.ReadColor(face));
}

// Works out the points without adding them: EndRound does that. The scores so far play no part,
// just each seat's opening and the total of its rack.
std::array<int, kSeats> SettleNow(const Round& round, int finisher, FinishType finish) {
    const OkeyRule rule = round.Rule();
    std::array<SeatAtRoundEnd, kSeats> seats{};
    for (int s = 0; s < kSeats; ++s) {
        const SeatState& seat = round.state.seats[static_cast<size_t>(s)];
        seats[static_cast<size_t>(s)] = {seat.opened,
                                         RackTotal(seat.rack, rule, round.rules.okeyOnRackPoints)};
    }
    return SettleRound(std::span<const SeatAtRoundEnd, kSeats>(seats), finisher, finish);
}

}  // namespace okey::rules
