#pragma once
// The model's view of the controller that plays at a seat. The game flow's PlayerControllerBase
// implements it; the seat, its rack and the tiles on it keep and compare these pointers and ask
// only what is here (the seat, whether the controller has opened this round, whether its rack is
// the user's), so the model includes nothing of the layers above it.
#include "engine/core/Component.h"
#include "game/rules/Turn.h"

namespace okey {

class Seat;

class SeatController : public engine::Component {
  public:
    using ERoundState = rules::OpenState;

    // The seat it plays at; written by Seat::SetOwningPlayer.
    virtual Seat* PlayerSeat() const = 0;
    virtual void SetPlayerSeat(Seat* seat) = 0;
    virtual ERoundState RoundState() const = 0;
    // True for a controller whose rack shows its faces to the user (the user's own).
    virtual bool IsPlayerControlled() const = 0;
    // New round (called first by Seat::SeatReset).
    virtual void PlayerReset() = 0;
    // The seat's neighbours and discard pile are bound (Seat::SetProperties); a computer player
    // initialises itself here. Nothing to do by default.
    virtual void OnNeighboursBound() {}
};

}  // namespace okey
