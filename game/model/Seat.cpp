/*
 * Ties a controller to its rack, discard pile and player card, and passes binding and reset calls
 * on to them. Awake finds these parts among the children, so it must run before SetOwningPlayer
 * and SetProperties, which skip a part that is still null.
 */
#include "game/model/Seat.h"

#include "engine/core/SceneObject.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/PlayerCard.h"
#include "game/model/SeatController.h"

namespace okey {

void Seat::Awake() {
    engine::SceneObject* object = gameObject();
    board = object->GetComponentInChildren<::okey::Board>(true);
    dropPile = object->GetComponentInChildren<::okey::DropPile>(true);
    playerCard = object->GetComponentInChildren<::okey::PlayerCard>(true);
    if (playerCard) playerCardObject = playerCard->gameObject();
    // An object with the right name but no card component can still supply a position.
    if (!playerCardObject) playerCardObject = object->FindChild("PlayerCard", true, true);
}

::okey::PlayerCard* Seat::PlayerCard() const {
    // Retries while nothing is found, then caches the card, hence the mutable field.
    if (!playerCard && gameObject())
        playerCard = gameObject()->GetComponentInChildren<::okey::PlayerCard>(true);
    return playerCard;
}

void Seat::SetOwningPlayer(SeatController* player) {
    owningPlayer = player;
    if (board) board->SetOwningPlayer(player);
    if (player) player->SetPlayerSeat(this);
}

engine::Vec2 Seat::PlayerCardPosition() const {
    if (const ::okey::PlayerCard* card = PlayerCard()) return card->transform()->position().xy();
    if (playerCardObject) return playerCardObject->transform().position().xy();
    return transform()->position().xy();
}

void Seat::AddTile(Tile* tile) {
    if (board) board->RegisterTile(tile, true);
}

void Seat::SetProperties(Seat* supplierSeat, Seat* consumerSeat) {
    supplier = supplierSeat;
    consumer = consumerSeat;
    // The pile's supplier is this seat itself: seat 1's pile is filled by seat 1 and drawn from by
    // seat 2.
    if (dropPile) dropPile->SetProperties(this, consumerSeat);
    // Called last, so the controller finds neighbours and pile already bound.
    if (owningPlayer) owningPlayer->OnNeighboursBound();
}

void Seat::SeatReset() {
    if (owningPlayer) owningPlayer->PlayerReset();
    if (board) board->BoardReset();
    if (dropPile) dropPile->DropReset();
    if (::okey::PlayerCard* card = PlayerCard()) card->PlayerCardReset();
}

}  // namespace okey
