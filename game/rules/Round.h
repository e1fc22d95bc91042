#pragma once
// One round as a single plain value, and the one way to change it: a Move applied to a Round gives
// an Outcome (refused with the reason, or done with its penalty and how the turn or round ended).
// The round holds everything a rules fact depends on - the stock, the indicator, every rack's
// slots, the laid sets, the discard piles, each seat's opening, this turn's memory (the tile taken
// from the previous seat, the tiles laid on the table for undo, whether the seat opened or undid),
// penalties and scores - so a round can be copied, compared, searched and played to its end with
// no scene. The decisions themselves are the rule functions of Moves.h, Opening.h, TableMoves.h,
// SetRules.h and Settlement.h; this file only strings them together.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/rules/Deal.h"
#include "game/rules/Moves.h"
#include "game/rules/OkeyRule.h"
#include "game/rules/Opening.h"
#include "game/rules/RoundBreakdown.h"
#include "game/rules/RoundState.h"
#include "game/rules/SetRules.h"
#include "game/rules/TableMoves.h"

namespace okey::rules {

// The grid the laid sets lie in: serial columns (runs and groups) first, then pair columns.
struct TableShape {
    int rows = 11;
    int serialColumns = 2;
    int doubleColumns = 3;
    bool operator==(const TableShape&) const = default;
};

// Who plays a seat. The user and the computer player finish by slightly different rules: the
// computer player's opening that empties its rack counts from the hand only while nobody else has
// opened, and its last okey discarded is always an Okey finish (see FinishAfterOpening and
// DecideDiscard).
enum class SeatKind : uint8_t { User = 0, Computer = 1 };

// What stays fixed for the whole round.
struct RoundRules {
    bool folding = false;  // every first opening raises the threshold for the next seat to open
    int okeyOnRackPoints = kDefaultOkeyOnRackPoints;
    TableShape table;
    std::array<SeatKind, kSeats> seats{SeatKind::User, SeatKind::Computer, SeatKind::Computer,
                                       SeatKind::Computer};
    bool operator==(const RoundRules&) const = default;
};

// One tile laid on the table by itself this turn, newest last: what undo takes back.
struct LaidTile {
    int set = 0;    // index into RoundState::table
    int index = 0;  // its position in the set
    TileFace tile;
    std::optional<TileFace> okey;  // the okey it replaced, which went to the rack
    bool operator==(const LaidTile&) const = default;
};

// What the seat whose turn it is has done so far this turn; cleared when the turn passes.
struct TurnMemory {
    std::optional<TileFace> takenDiscard;  // taken from the previous seat's pile, still returnable
    bool openedThisTurn = false;           // the seat laid its first opening in this turn
    bool undoneThisTurn = false;           // the free undo of the turn is used
    std::vector<LaidTile> laid;            // the undo stack
    bool operator==(const TurnMemory&) const = default;
};

// How the round ended, once it has.
struct RoundEnding {
    bool over = false;
    FinishType finish = FinishType::Regular;  // Regular: the stock ran out
    int finisher = -1;                        // -1 when the stock ran out
    std::array<int, kSeats> settled{};        // each seat's points of the settlement
    bool operator==(const RoundEnding&) const = default;
};

struct Round {
    RoundState state;  // the tiles, openings, round scores (penalties included), turn and its state
    RoundRules rules;
    int minValueToOpenSerial = kDefaultValueToOpenSerial;
    int minNumberToOpenDouble = kDefaultNumberToOpenDouble;
    std::array<int, kSeats> penalties{};  // 101-point penalties taken this round
    TurnMemory turn;
    RoundEnding ending;

    OkeyRule Rule() const { return state.indicator ? OkeyRule(*state.indicator) : OkeyRule(); }
    bool operator==(const Round&) const = default;
};

// A round laid out from a deal: every seat's tiles in its rack's first slots (row 0 first), the
// starting seat to play with its extra tile (it does not draw).
Round StartRound(const DealtRound& deal, const RoundRules& rules, int slotsPerRow = 17);
// A round from a captured position: the state as it stands, nothing done yet this turn.
Round RoundFromState(const RoundState& state, const RoundRules& rules);

// A place on a seat's rack.
struct RackSlot {
    int row = 0;
    int slot = 0;
    bool operator==(const RackSlot&) const = default;
};

enum class MoveKind : uint8_t {
    Draw,          // the next stock tile onto the rack
    TakeDiscard,   // the top of the previous seat's discard pile onto the rack
    Arrange,       // the rack laid out anew (same tiles, any slots); allowed at any time
    OpenSerials,   // lay the rack's runs and groups, as they lie, on the table
    OpenPairs,     // lay the rack's pairs
    AddToSet,      // a rack tile onto a laid set (its end, its next place, or an okey's place)
    SwapOkey,      // the same, only where the tile takes an okey's place
    PutOnPutPile,  // a rack tile onto the first laid set, in table order, that takes it
    Undo,          // take back the last tile laid on the table this turn
    PutBack,       // the tile taken from the previous seat's pile goes back onto it
    Discard,       // a rack tile onto the seat's own pile: ends the turn, or the round
};

struct Move {
    MoveKind kind = MoveKind::Draw;
    int seat = 0;
    // Draw, TakeDiscard: where the tile lands (none: the first free slot, row 0 first).
    // AddToSet, SwapOkey, PutOnPutPile, Discard: the tile that goes.
    std::optional<RackSlot> slot;
    int set = -1;                    // AddToSet, SwapOkey: index into RoundState::table
    std::optional<int> desiredSlot;  // AddToSet: the table slot the tile was dropped at (an okey's end)
    RackState layout;                // Arrange: the new rack

    static Move Of(MoveKind kind, int seat, std::optional<RackSlot> tile = std::nullopt, int set = -1) {
        Move m;
        m.kind = kind;
        m.seat = seat;
        m.slot = tile;
        m.set = set;
        return m;
    }
    static Move DrawTile(int seat) { return Of(MoveKind::Draw, seat); }
    static Move Take(int seat) { return Of(MoveKind::TakeDiscard, seat); }
    static Move ArrangeRack(int seat, RackState rack) {
        Move m = Of(MoveKind::Arrange, seat);
        m.layout = std::move(rack);
        return m;
    }
    static Move Open(int seat, OpeningKind kind) {
        return Of(kind == OpeningKind::Pairs ? MoveKind::OpenPairs : MoveKind::OpenSerials, seat);
    }
    static Move Add(int seat, RackSlot tile, int set) { return Of(MoveKind::AddToSet, seat, tile, set); }
    static Move Swap(int seat, RackSlot tile, int set) { return Of(MoveKind::SwapOkey, seat, tile, set); }
    static Move Put(int seat, RackSlot tile) { return Of(MoveKind::PutOnPutPile, seat, tile); }
    static Move UndoLast(int seat) { return Of(MoveKind::Undo, seat); }
    static Move PutBackTaken(int seat) { return Of(MoveKind::PutBack, seat); }
    static Move DiscardTile(int seat, RackSlot tile) { return Of(MoveKind::Discard, seat, tile); }
};

// Why a move did not happen.
enum class Refusal : uint8_t {
    None = 0,
    Rule,       // a rule forbids it now; `message` holds the text to show
    Malformed,  // it names an empty slot, a set or seat that is not there, or a layout of other tiles
    NotTaken,   // the set (or, for the put pile, every set) does not take the tile: it stays, nothing is said
    Nothing,  // nothing to do: an empty stock or pile, no tile taken to put back, no set of the kind to open
    RoundOver,  // the round has ended
};

struct Outcome {
    Refusal refusal = Refusal::None;
    MoveRefusal message;                   // with Refusal::Rule
    bool penalty = false;                  // the move cost the seat kPenaltyPoints
    bool warnNextUndoCosts = false;        // the turn's free undo: the next one costs
    std::optional<TileFace> okeyReturned;  // an added tile took an okey's place; the okey is on the rack
    int set = -1;                          // where an added tile went: the set and its position there
    int index = -1;
    bool turnEnded = false;  // the turn passed to the next seat
    RoundEnding ending;      // over: how the round ended (also in Round::ending)

    bool Refused() const { return refusal != Refusal::None; }
};

// Applies the move. A refused move leaves the round exactly as it was.
Outcome Apply(Round& round, const Move& move);
// What the move would do, the round left as it is (for highlights and searches).
Outcome Check(const Round& round, const Move& move);

// --- Questions a player asks of a round ---

// A set the rack holds: one whole stretch of adjacent tiles in a row that forms a set.
struct RackSet {
    int row = 0;
    int start = 0;
    int length = 0;
    SetType type = SetType::SequentialAscending;
    bool operator==(const RackSet&) const = default;
};
// The rack's sets as they lie: every stretch of occupied slots between empty ones that is a set as
// a whole, row 0 left to right, then row 1.
std::vector<RackSet> RackSets(const RackState& rack, const OkeyRule& rule);
// The value of the rack's runs and groups (what a serial opening needs), and its number of pairs.
int SerialValue(const RackState& rack, const OkeyRule& rule);
int PairCount(const RackState& rack, const OkeyRule& rule);

// The number each tile of a laid set stands for (an okey its value in the set, 0 in a pair), in
// lying order; empty for a set that is not there.
std::vector<int> SetValues(const Round& round, int set);

// Every face a laid set can take now.
std::vector<PuttableFace> PuttableFaces(const Round& round);
// Whether the tile would fit the table now: an okey once anything lies on the table, any other tile
// when its face as read this round is listed.
bool FitsTable(const Round& round, const TileFace& face);

// The settlement as if the round ended now with this finish (finisher -1: the stock ran out).
std::array<int, kSeats> SettleNow(const Round& round, int finisher, FinishType finish);

}  // namespace okey::rules
