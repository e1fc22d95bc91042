/*
 * Keeps a controller's own turn state in step with the game, and each change here also clears the
 * turn's memory. The public EndTurn resets the controller first and then reports to its table
 * context.
 */
#include "game/flow/PlayerControllerBase.h"

#include "game/flow/TableContext.h"

namespace okey {

TableContext& PlayerControllerBase::Context() const {
    return context ? *context : TableContext::Detached();
}

void PlayerControllerBase::OnTurnBegin() {
    turnState = ETurnState::Began;
    turnMemory = {};
}

void PlayerControllerBase::OnFirstTurnInRound() {
    turnState = ETurnState::DrawedFromPile;
    turnMemory = {};
}

void PlayerControllerBase::PlayerReset() {
    roundState = ERoundState::NotOpen;
    turnState = ETurnState::Waiting;
    turnMemory = {};
}

void PlayerControllerBase::EndTurn() {
    turnState = ETurnState::Waiting;
    turnMemory = {};
}

void PlayerControllerBase::EndTurn(bool finished, rules::FinishType finishType) {
    EndTurn();
    // Comes after the reset, so a turn begun during this call is not overwritten.
    Context().EndTurn(this, finished, finishType);
}

}  // namespace okey
