#pragma once
// The face-down stock in the middle of the table. It makes all 106 tiles of the game scene once and
// owns them for the scene's life, shuffles them every round, hands them out from the top, takes
// back the tile the user drew last when it is let go of anywhere useless, shows how many tiles are
// left and disappears when empty. The stock's order and how far it is drawn live in the round's
// store (RoundView::Store); the pile keeps the Tile of each id, the return flight and its look.
//
// Scene object layout: a sprite (the stock's look) and a world text (the counter) among the
// children, a box collider on the stock's own object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/model/Tile.h"
#include "game/rules/Deal.h"

namespace engine {
class BoxCollider;
class SceneObject;
class SpriteRenderer;
class WorldText;
}  // namespace engine

namespace okey {

class TilePile : public engine::Component {
  public:
    // --- Set when the scene is built (GameTableBuilder) ---
    // Builds one tile object (with its Tile component) under the given parent.
    engine::Scene::Template tileTemplate;
    // Where the tiles live while they are in the stock.
    engine::SceneObject* tileParent = nullptr;

    // Collects every tile and starts a round's stock: shuffled, the top never a joker, visible.
    void PileReset();
    // The same, with the stock laid out in the deal's order instead of a shuffle of its own: the
    // tile of id k (rules::TileOfId) goes where the deal put id k, so the draws of the round hand
    // out exactly the deal's indicator, racks and stock.
    void PileReset(const rules::DealtRound& deal);
    // As PileReset, but with the tiles in the given order instead of shuffled (a resumed round
    // deals its tiles back where they were). order must hold every tile of this stock once;
    // otherwise false and nothing changes.
    bool PileResetInOrder(const std::vector<Tile*>& order);
    // The top tile (shown, pickable), or none when the stock is empty. A return still in flight is
    // finished first, so that tile comes out again.
    Tile* DrawTile();
    // Sends the tile drawn last (in the hand) back onto the stock, before any other tile is drawn:
    // the store counts it on the stock at once and the tile flies there. False, and nothing
    // changes, for any other tile.
    bool ReturnTile(Tile* tile);
    bool Depleted() const;
    // Moves the first okey below the top up to the top; false (nothing changes) when there is none.
    bool SetTopTileAsJoker();

    // All tiles in stock order, drawn or not (a view of the store's order, built when it changed).
    const std::vector<Tile*>& Tiles() const;
    // The Tile of a store id (none for an id this stock did not make).
    Tile* TileOfId(int id) const;
    float ShrinkScale() const { return shrinkScale; }
    int RemainingTileCount() const;

    // Read-outs for tests and the scene.
    // How many tiles of the order are drawn.
    int Index() const;
    bool Locked() const { return locked; }
    engine::WorldText* Counter() const { return counter; }
    engine::SpriteRenderer* Body() const { return body; }
    engine::BoxCollider* Collider() const { return boxCollider; }

    void Awake() override;

  private:
    void Initialize();
    void CollectTiles();
    void FinishReset();
    void SetTheme();
    void GenerateTiles();
    void SetVisibility(bool isVisible);
    void UpdateCounter();
    // The end of a return flight (forceReturn: cut short by a draw): the tile is put where the
    // store has it.
    void OnReturnTileEnd(Tile* tile);
    void OnReturnTileEnd(Tile* tile, bool forceReturn);
    Tile* MakeTile(Tile::EColor color, Tile::EType type, int number);

    // Lays the store's stock out in this order of tiles (each of this stock's tiles once).
    void ResetStore(const std::vector<Tile*>& order);

    // The tiles by id: where GenerateTiles made them, before any shuffle.
    std::vector<Tile*> tilesById;
    // The view Tiles() returns and the store version it was built at.
    mutable std::vector<Tile*> orderView;
    mutable uint64_t orderViewVersion = ~uint64_t{0};
    bool locked = false;
    // The tile flying back to the stock while locked.
    Tile* returning = nullptr;
    float shrinkScale = 0.95f;
    engine::SpriteRenderer* body = nullptr;
    engine::BoxCollider* boxCollider = nullptr;
    engine::WorldText* counter = nullptr;
    Tile::DNotifyOnAnimEnd OnReturnTileEndDelegate;
};

}  // namespace okey
