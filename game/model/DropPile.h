#pragma once
// A seat's discard pile: a stack of which only the top tile shows. Its own seat discards onto it;
// the next seat may draw its top tile.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/model/Tile.h"

namespace engine {
class SpriteRenderer;
}

namespace okey {

class Seat;

class DropPile : public engine::Component {
  public:
    // --- Editor data ---
    engine::SpritePtr defaultSprite;
    engine::SpritePtr highlightedSprite;

    Seat* Supplier() const { return supplier; }
    Seat* Consumer() const { return consumer; }

    // Discards tile onto the pile (face up unless it is an okey); it flies there.
    void AddTile(Tile* tile);
    // Takes the top tile (none for an empty pile).
    Tile* Draw();
    // The top tile, left in place (none for an empty pile).
    Tile* Peek() const;
    void SetProperties(Seat* supplierSeat, Seat* consumerSeat);
    void DropReset();
    void SetHighlight(bool highlight);

    // Read-outs.
    const std::vector<Tile*>& Tiles() const { return tiles; }
    int Count() const { return static_cast<int>(tiles.size()); }
    bool WaitingForTileArrive() const { return waitingForTileArrive; }
    bool IsHighlighted() const { return isHighlighted; }
    engine::SpriteRenderer* Body() const { return body; }

    void Awake() override;

  private:
    void OnNewTileArrive(Tile* tile);

    Seat* supplier = nullptr;
    Seat* consumer = nullptr;
    std::vector<Tile*> tiles;  // back = top
    Tile::DNotifyOnAnimEnd DOnNewTileArrive;
    bool waitingForTileArrive = false;
    bool isHighlighted = false;
    engine::SpriteRenderer* body = nullptr;
};

}  // namespace okey
