#pragma once
// The common base of the user's controller and the computer player's controller: the seat it plays
// at, whether and how it opened this round, and where it is in its turn. The base behaviour only
// keeps these states; a controller that is nothing more than the base never ends a turn.
#include <vector>

#include "game/model/SeatController.h"
#include "game/rules/Moves.h"

namespace okey {

class Seat;
class SeatMoves;
class TableContext;
class Tile;

// What the seat has done so far in its turn, as the table's entry point (SeatMoves) records it;
// cleared when a turn begins or ends and on a new round.
struct SeatTurnMemory {
    // One tile laid on the table by itself, newest last: what undo takes back, and where it lay on
    // the rack before, so that undo leaves the round as it was before the tile was laid.
    struct Laid {
        Tile* tile = nullptr;
        Tile* okey = nullptr;  // the okey it took the place of, which went to the rack
        int fromRow = -1;      // the rack slot it left (-1: not known)
        int fromSlot = -1;
    };
    // Taken from the previous seat's pile this turn and still returnable (nothing laid since).
    Tile* takenDiscard = nullptr;
    bool openedThisTurn = false;  // the seat laid its first opening in this turn
    bool undoneThisTurn = false;  // the turn's free undo is used
    std::vector<Laid> laid;       // the undo stack
};

class PlayerControllerBase : public SeatController {
  public:
    // The rules' states of a seat (game/rules/RoundState.h) under the controller's names.
    using ERoundState = rules::OpenState;
    using ETurnState = rules::TurnState;

    PlayerControllerBase() = default;
    // A controller that is (true) or is not (false) the user's.
    explicit PlayerControllerBase(bool playerControlled) : isPlayerControlled(playerControlled) {}

    // Written by Seat::SetOwningPlayer. (The model reaches these through SeatController; final, so
    // calls through a controller's own type stay direct.)
    Seat* PlayerSeat() const final { return seat; }
    void SetPlayerSeat(Seat* s) final { seat = s; }
    ERoundState RoundState() const final { return roundState; }
    ETurnState TurnState() const { return turnState; }
    // True for the user's controller, false for a computer player's (set by each constructor).
    bool IsPlayerControlled() const final { return isPlayerControlled; }
    // Makes a computer controller stand for the user (the user's seat played automatically): the
    // user's rack then shows its tiles as it does for the user's own controller.
    void SetPlayerControlled(bool playerControlled) { isPlayerControlled = playerControlled; }

    // The table the controller plays at (the game manager binds it when it makes the controller);
    // the detached context until then.
    void BindTable(TableContext& table) { context = &table; }
    TableContext& Context() const;

    bool CanDraw() const { return turnState == ETurnState::Began; }
    bool Drawed() const {
        return turnState == ETurnState::DrawedFromPile || turnState == ETurnState::DrawedFromDrop;
    }

    // Turn begun: must draw.
    virtual void OnTurnBegin();
    // The starting seat holds one tile more and does not draw.
    virtual void OnFirstTurnInRound();
    // New round: not open, waiting.
    void PlayerReset() override;

    // Switches the user's input on or off (the game manager switches it off at every round end, the
    // score table's Continue and Play-again buttons on again). Nothing to do for a controller
    // without input.
    virtual void EnableControl(bool /*enable*/) {}
    // Ends a drag in progress as if the pointer had been released. Nothing to do without input.
    virtual void StopDragging() {}

    // Ends this controller's turn and tells the game manager (finished: the round ends, as
    // finishType). The controllers add what their own turn keeps.
    virtual void EndTurn(bool finished, rules::FinishType finishType);

    // Why the last move submitted at the table (SeatMoves) was refused, or none when it was not.
    rules::MoveRefusal LastRefusal() const { return lastRefusal; }
    void SetLastRefusal(rules::MoveRefusal refusal) { lastRefusal = refusal; }

    // What the seat has done this turn (SeatMoves keeps it).
    const SeatTurnMemory& TurnMemory() const { return turnMemory; }

    // A resumed game sets how the seat has opened and where it stands in its turn, as saved.
    void RestoreStates(ERoundState opened, ETurnState turn) {
        roundState = opened;
        turnState = turn;
    }

  protected:
    // SeatMoves, the table's entry point for moves, moves the turn state on.
    friend class SeatMoves;

    // End of this controller's turn (for subclasses).
    virtual void EndTurn();

    Seat* seat = nullptr;
    TableContext* context = nullptr;
    ERoundState roundState = ERoundState::NotOpen;
    ETurnState turnState = ETurnState::Waiting;
    SeatTurnMemory turnMemory;
    bool isPlayerControlled = false;
    rules::MoveRefusal lastRefusal;
};

}  // namespace okey
