#pragma once
// The drop area next to the user's rack: a tile sent there is laid at once wherever it fits on the
// table (the first set, in table order, that takes it: the store has it there from that moment), and
// its flight shows it going by the put pile to its place. A tile no set takes is refused and stays
// with the caller.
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

    // Lays a tile taken off a rack where it fits on the table now (Table::RegisterTile) and sends it
    // there by the put pile. Not registered: no set takes it and nothing changed. An okey the tile
    // took the place of is in the result, for the caller's rack.
    Table::RegisterResult PutTile(Tile* tile);
    void PutPileReset();
    void SetHighlight(bool highlight);

    // Read-outs.
    // The tiles the store has on the put pile (a view of the store, built when it changed); a tile
    // sent here lies on the table already, so none stays here.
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
