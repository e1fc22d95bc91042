#pragma once
// The one way a seat's move reaches the table, whoever makes it: the user's drop, the Normal and
// the Hard computer player submit the same request here. The call checks the move with the rules
// (game/rules/Moves.h), and only an allowed move is stored; then it decides the consequences (a
// penalty, the turn's end or the round's end and how it ended) and ends the turn. A refused move
// changes nothing: the tile stays where the caller holds it (off the rack, in the hand), and the
// caller puts it back and says why.
#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "game/rules/Moves.h"
#include "game/rules/Opening.h"

namespace okey {

class Board;
class DropPile;
class PlayerControllerBase;
class PutPile;
class Table;
class Tile;
class TilePile;

// A tile let go onto the seat's own discard pile.
struct DiscardRequest {
    PlayerControllerBase* player = nullptr;
    Tile* tile = nullptr;      // taken off the rack, not yet on any pile
    DropPile* pile = nullptr;  // the seat's own pile
    Board* rack = nullptr;     // the rack the tile left (what remains there decides the finish)
    // Whether an okey discarded last counts the opening of this very turn (FromHandAndOkey): the
    // user's and the Hard player's discards do, the Normal player's does not (its last okey always
    // ends the round as Okey).
    bool openedThisTurn = false;
    // Told once the tile lies on the pile, before the turn ends (a player watching the piles).
    std::function<void()> landed;
};

struct DiscardOutcome {
    rules::MoveRefusal refusal;  // refused: why; nothing was stored
    rules::DiscardResult result;
    bool Refused() const { return refusal.Refused(); }
};

// The result of a draw from the stock.
struct DrawOutcome {
    rules::MoveRefusal refusal;  // refused: why; nothing was drawn
    Tile* tile = nullptr;        // the tile drawn, now on its way to the rack
    bool Refused() const { return refusal.Refused(); }
};

// Laying the rack's sets of one kind, as they lie, on the table.
struct OpenRequest {
    PlayerControllerBase* player = nullptr;
    Board* rack = nullptr;
    rules::OpeningKind kind = rules::OpeningKind::Serials;
    // Who counts a rack emptied by the opening as a finish from the hand (the user, or a computer
    // player: see rules::FinishAfterOpening).
    rules::FromHandRule fromHand = rules::FromHandRule::AnyFirstOpening;
    // The seat's opening when the player's action began (a computer player lays runs and then
    // pairs in one action); none: as it stands when this opening is submitted.
    std::optional<rules::OpenState> openedBefore;
};

struct OpenOutcome {
    rules::MoveRefusal refusal;  // refused: why; nothing was laid
    rules::OpeningCheck check;   // the rules' answer (what the seat became, whether it was its first)
    bool endedRound = false;     // the rack is empty: the round ended
    bool Refused() const { return refusal.Refused(); }
};

// A tile (off the rack already, in the player's hand) added to a laid set: its end, its next
// place, or an okey's place (the okey then comes back to the rack).
struct AddRequest {
    PlayerControllerBase* player = nullptr;
    Tile* tile = nullptr;
    Board* rack = nullptr;
    Table* table = nullptr;
    // Dropped at this world point (the row under it); none: the first set, in table order, that
    // takes it.
    std::optional<engine::Vec2> point;
    // The rack slot the tile left for this move (undo puts it back there); -1: not known.
    int fromRow = -1;
    int fromSlot = -1;
};

struct AddOutcome {
    rules::MoveRefusal refusal;  // refused: why; the tile is still the caller's
    bool notTaken = false;       // the rules allowed a drop, but no set there takes the tile
    Tile* okey = nullptr;        // the okey the tile took the place of, now on the rack
    bool endedRound = false;     // the rack is empty: the round ended
    bool Refused() const { return refusal.Refused(); }
};

struct UndoOutcome {
    rules::MoveRefusal refusal;  // refused: why; nothing changed
    Tile* returned = nullptr;    // the tile taken back onto the rack
    bool penalty = false;        // this undo cost the penalty
    bool warnNextCosts = false;  // the turn's free undo: the next one costs
    bool Refused() const { return refusal.Refused(); }
};

class SeatMoves {
  public:
    // Takes the top of the previous seat's discard pile onto the player's rack when the rules
    // allow a draw now: the turn is then DrawedFromDrop. The refusal (or none) is also kept as the
    // player's last refusal.
    static DrawOutcome SubmitTakeDiscard(PlayerControllerBase& player, DropPile* pile, Board* rack);
    // Puts the tile taken from the previous seat's pile this turn back on top of it (off the rack,
    // when a rack is given): the turn is Began again. Refused ("Not_Your_Turn") unless the turn is
    // DrawedFromDrop and the tile is the one taken, still returnable (nothing laid since).
    static rules::MoveRefusal SubmitPutBack(PlayerControllerBase& player, Tile* tile, DropPile* pile,
                                            Board* rack);
    // Draws the next stock tile onto the player's rack (its first free slot) when the rules allow
    // a draw now (rules::CheckDraw): the turn is then DrawedFromPile. The refusal (or none) is
    // also kept as the player's last refusal.
    // With no rack the tile stays in the hand (the user's press on the stock: the tile follows the
    // pointer); the same goes for SubmitTakeDiscard.
    static DrawOutcome SubmitDraw(PlayerControllerBase& player, TilePile* stock, Board* rack);
    // Sends the tile drawn from the stock this turn (still in the hand) back onto the stock: the
    // turn is Began again. Refused ("Not_Your_Turn") unless the turn is DrawedFromPile and the
    // tile is the one drawn last. The stock counts it again at once; the tile then flies there.
    static rules::MoveRefusal SubmitReturnToStock(PlayerControllerBase& player, Tile* tile, TilePile* stock);

    // Lays the rack's sets of the kind when the rules allow it (rules::CheckOpenSerial over the
    // rack's score, rules::CheckOpenDouble over its pairs): reports a first opening to the game
    // manager, moves the seat's opening on, and ends the round when the rack is empty.
    static OpenOutcome SubmitOpen(const OpenRequest& request);
    // What SubmitOpen would answer now, nothing laid (a computer player's caution asks it first).
    static rules::OpeningCheck CheckOpen(const PlayerControllerBase& player, Board& rack,
                                         rules::OpeningKind kind);
    // Adds the tile to the table when the rules allow a drop now (rules::CheckTableDrop) and a set
    // takes it (rules::DecideTableAdd, through the table): an okey it wins goes to the rack, the
    // tile goes on the turn's undo stack, and an emptied rack ends the round.
    static AddOutcome SubmitAdd(const AddRequest& request);
    // Lays the tile (in the hand) wherever it fits on the table by the put pile when the rules allow
    // it (rules::CheckPutPileDrop; "Put_Pile_Nothing_Fits" when no set takes it after all): an okey
    // it wins goes to the rack, the tile goes on the undo stack, an emptied rack ends the round.
    // fromRow, fromSlot: the rack slot the tile left (as for an add).
    static rules::MoveRefusal SubmitPut(PlayerControllerBase& player, Tile* tile, PutPile* putPile,
                                        Board* rack, int fromRow = -1, int fromSlot = -1);
    // Takes back the last tile laid on the table this turn when the rules allow it
    // (rules::CheckUndo): an okey it had won goes back in its place and the tile to the rack slot
    // it left (the first free one when that is taken now), so the round is as it was before the
    // tile was laid; a second undo in a turn costs the penalty.
    static UndoOutcome SubmitUndo(PlayerControllerBase& player, Board* rack, Table* table);

    // Whether the player may discard now (the rules' answer for its states), as SubmitDiscard
    // checks it first. The user's controller asks it before it holds a tile back for the penalty
    // question.
    static rules::MoveRefusal CheckDiscard(const PlayerControllerBase& player);
    // Checks, stores, decides and ends the turn. The refusal (or none) is also kept as the
    // player's last refusal.
    static DiscardOutcome SubmitDiscard(const DiscardRequest& request);
};

}  // namespace okey
