#include "game/flow/PlayerControllerBase.h"

#include "game/flow/GameManager.h"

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

void PlayerControllerBase::EndTurn(bool finished, rules::FinishType finishType) {
    EndTurn();
    GameManager::EndTurn(this, finished, finishType);
}

}  // namespace okey
