#include "game/flow/PlayerControllerBase.h"

#include "game/flow/GameManager.h"

namespace okey {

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
    GameManager::EndTurn(this, finished, finishType);
}

}  // namespace okey
