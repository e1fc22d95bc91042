#pragma once
// One of the four places at the table: binds a player controller to the place's rack, player card
// and discard pile, and knows its neighbours (the supplier before it, whose discard pile it draws
// from, and the consumer after it, which draws from this seat's pile).
//
// Scene object layout: among the children a rack (Board), a discard pile (DropPile) and the
// player card (a child object named "PlayerCard", which carries the PlayerCard component).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace okey {

class Board;
class DropPile;
class PlayerCard;
class SeatController;
class Tile;

class Seat : public engine::Component {
  public:
    SeatController* OwningPlayer() const { return owningPlayer; }
    // Stores the controller, hands it to the rack and makes this its seat.
    void SetOwningPlayer(SeatController* player);
    Seat* Supplier() const { return supplier; }
    Seat* Consumer() const { return consumer; }
    ::okey::Board* Board() const { return board; }
    // The first player card among the children (looked up again while there is none yet).
    ::okey::PlayerCard* PlayerCard() const;
    ::okey::DropPile* DropPile() const { return dropPile; }
    // World position of the player card (where tiles sent to a computer player's rack fly); the
    // seat's own position when it has no card.
    engine::Vec2 PlayerCardPosition() const;

    // The tile goes to the first free slot of the rack (sets re-detected).
    void AddTile(Tile* tile);
    // Stores the neighbours, binds the discard pile, and initialises a computer player.
    void SetProperties(Seat* supplierSeat, Seat* consumerSeat);
    // Controller, rack, discard pile, player card, in this order.
    void SeatReset();

    void Awake() override;

  private:
    SeatController* owningPlayer = nullptr;
    Seat* supplier = nullptr;
    Seat* consumer = nullptr;
    ::okey::Board* board = nullptr;
    mutable ::okey::PlayerCard* playerCard = nullptr;
    ::okey::DropPile* dropPile = nullptr;
    engine::SceneObject* playerCardObject = nullptr;
};

}  // namespace okey
