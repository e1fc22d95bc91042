#pragma once
// The one way a seat's move reaches the table, whoever makes it: the user's drop, the Normal and
// the Hard computer player submit the same request here. The call checks the move with the rules
// (game/rules/Moves.h), and only an allowed move is stored; then it decides the consequences (a
// penalty, the turn's end or the round's end and how it ended) and ends the turn. A refused move
// changes nothing: the tile stays where the caller holds it (off the rack, in the hand), and the
// caller puts it back and says why.
#include <functional>

#include "game/rules/Moves.h"

namespace okey {

class Board;
class DropPile;
class PlayerControllerBase;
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

class SeatMoves {
  public:
    // Takes the top of the previous seat's discard pile onto the player's rack when the rules
    // allow a draw now: the turn is then DrawedFromDrop. The refusal (or none) is also kept as the
    // player's last refusal.
    static DrawOutcome SubmitTakeDiscard(PlayerControllerBase& player, DropPile* pile, Board* rack);
    // Puts the tile taken from the previous seat's pile this turn back on top of it (off the rack):
    // the turn is Began again. Refused ("Not_Your_Turn") unless the turn is DrawedFromDrop.
    static rules::MoveRefusal SubmitPutBack(PlayerControllerBase& player, Tile* tile, DropPile* pile,
                                            Board* rack);
    // Draws the next stock tile onto the player's rack (its first free slot) when the rules allow
    // a draw now (rules::CheckDraw): the turn is then DrawedFromPile. The refusal (or none) is
    // also kept as the player's last refusal.
    static DrawOutcome SubmitDraw(PlayerControllerBase& player, TilePile* stock, Board* rack);

    // Whether the player may discard now (the rules' answer for its states), as SubmitDiscard
    // checks it first. The user's controller asks it before it holds a tile back for the penalty
    // question.
    static rules::MoveRefusal CheckDiscard(const PlayerControllerBase& player);
    // Checks, stores, decides and ends the turn. The refusal (or none) is also kept as the
    // player's last refusal.
    static DiscardOutcome SubmitDiscard(const DiscardRequest& request);
};

}  // namespace okey
