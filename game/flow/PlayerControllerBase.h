#pragma once
// The common base of the user's controller and the computer player's controller: the seat it plays
// at, whether and how it opened this round, and where it is in its turn. The base behaviour only
// keeps these states; a controller that is nothing more than the base never ends a turn.
#include "game/model/SeatController.h"
#include "game/rules/Moves.h"

namespace okey {

class Seat;
class SeatMoves;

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
    ERoundState roundState = ERoundState::NotOpen;
    ETurnState turnState = ETurnState::Waiting;
    bool isPlayerControlled = false;
    rules::MoveRefusal lastRefusal;
};

}  // namespace okey
