#pragma once
// The drop area next to the user's rack: a tile dropped there flies to it and is then added by the
// table to whichever place fits; if none does any longer, it goes back to the user's rack. The tiles
// on their way lie on the put pile of the round's store (RoundView::Store).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/model/Table.h"
#include "game/model/Tile.h"

namespace engine {
class SpriteRenderer;
}

namespace okey {

class PutPile : public engine::Component {
  public:
    // --- Set when the scene is built (GameTableBuilder) ---
    float scaleDownFactor = 0.5f;  // scale of a tile lying on the put pile
    engine::SpritePtr defaultSprite;
    engine::SpritePtr highlightedSprite;

    // Receives the result of every tile the table took from the put pile (the user's undo stack);
    // set by the user's controller. May be empty.
    std::function<void(const Table::RegisterResult&)> onTableRegisterResult;

    // The user's controller sends a tile taken off the user's rack here.
    void PutTile(Tile* tile);
    void PutPileReset();
    void SetHighlight(bool highlight);

    // Read-outs.
    // The tiles on their way (a view of the store, built when it changed).
    const std::vector<Tile*>& TilesToPut() const;
    bool IsHighlighted() const { return isHighlighted; }
    engine::SpriteRenderer* Body() const { return body; }

    void Awake() override;

  private:
    void OnTileArrived(Tile* tile);

    mutable std::vector<Tile*> view;
    mutable uint64_t viewVersion = ~uint64_t{0};
    bool isHighlighted = false;
    engine::SpriteRenderer* body = nullptr;
    Tile::DNotifyOnAnimEnd DNotifyOnTileArrived;
};

}  // namespace okey
