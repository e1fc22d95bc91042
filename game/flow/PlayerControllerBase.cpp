/*
 * Sets the turn and opening states; a round's first turn begins as DrawedFromPile, so CanDraw() is
 * false and Drawed() already true.
 */
#include "game/flow/PlayerControllerBase.h"

namespace okey {

void PlayerControllerBase::OnTurnBegin() {
    turnState = ETurnState::Began;
}

void PlayerControllerBase::OnFirstTurnInRound() {
    turnState = ETurnState::DrawedFromPile;
}

void PlayerControllerBase::PlayerReset() {
    roundState = ERoundState::NotOpen;
    turnState = ETurnState::Waiting;
}

void PlayerControllerBase::EndTurn() {
    turnState = ETurnState::Waiting;
}

}  // namespace okey
