#pragma once
// A seat's discard pile: a stack of which only the top tile shows. Its own seat discards onto it;
// the next seat may draw its top tile. The pile's tiles live in the round's store
// (RoundView::Store), under the pile's number there; the pile keeps the flights and its look.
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
    // --- Set when the scene is built (GameTableBuilder) ---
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
    // The pile's tiles, the top last (a view of the store, built when the pile changed).
    const std::vector<Tile*>& Tiles() const;
    int Count() const;
    // The pile's number in the round's store.
    int PileIndex() const { return pileIndex; }
    bool WaitingForTileArrive() const { return waitingForTileArrive; }
    bool IsHighlighted() const { return isHighlighted; }
    engine::SpriteRenderer* Body() const { return body; }

    void Awake() override;

  private:
    void OnNewTileArrive(Tile* tile);

    Seat* supplier = nullptr;
    Seat* consumer = nullptr;
    int pileIndex = -1;
    mutable std::vector<Tile*> view;  // back = top
    mutable uint64_t viewVersion = ~uint64_t{0};
    Tile::DNotifyOnAnimEnd DOnNewTileArrive;
    bool waitingForTileArrive = false;
    bool isHighlighted = false;
    engine::SpriteRenderer* body = nullptr;
};

}  // namespace okey
