/*
 * Holds tiles on their way to the table: PutTile records a tile and starts its flight, and
 * OnTileArrived offers it to the table once it lands. An accepted tile is reported through the
 * callback; a refused one returns to the user's rack. Awake must come first, since it binds the
 * landing listener.
 */
#include "game/model/PutPile.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/model/Board.h"
#include "game/model/RoundView.h"
#include "game/model/Seat.h"

namespace okey {

void PutPile::Awake() {
    tilesToPut.clear();
    body = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    if (body && defaultSprite) body->SetSprite(defaultSprite);
    DNotifyOnTileArrived = Tile::DNotifyOnAnimEnd::Bind(this, &PutPile::OnTileArrived);
}

void PutPile::PutTile(Tile* tile) {
    if (!tile) return;
    tilesToPut.push_back(tile);
    tile->gameObject()->SetLayer(engine::Layers::Default);
    tile->PositionCorrection(transform()->position().xy(), transform()->rotation(), scaleDownFactor);
    tile->NotifyOnAnimEnd += DNotifyOnTileArrived;
}

void PutPile::OnTileArrived(Tile* tile) {
    tile->NotifyOnAnimEnd -= DNotifyOnTileArrived;
    // Table and rack are looked up on landing, not on dropping, so the tile is judged against the
    // table as it is now.
    Table* table = RoundView::GetTable();
    Seat* user = RoundView::UserSeat();
    Board* rack = user ? user->Board() : nullptr;
    // Without a table an unregistered result is made up, so the tile takes the same way back as a
    // refused one.
    const Table::RegisterResult result =
        table ? table->RegisterTile(tile) : Table::RegisterResult{false, nullptr, tile};
    if (result.Registered) {
        // Taking the tile can hand back an okey, which goes to the user's rack before the callback
        // runs.
        if (result.Okey && rack) rack->RegisterTile(result.Okey, true);
        if (onTableRegisterResult) onTableRegisterResult(result);
    } else if (rack) {
        // No place takes it any more (another tile filled it first): back where it was picked up.
        rack->RegisterTile(tile, tile->InitialPosition(), true);
    } else {
        engine::Log::Warn("put pile: the table refused a tile and there is no user rack to return it to");
    }
    // Whatever the outcome, the tile has left the pile's list.
    std::erase(tilesToPut, tile);
}

void PutPile::PutPileReset() {
    tilesToPut.clear();
    SetHighlight(false);
}

void PutPile::SetHighlight(bool highlight) {
    if (highlight == isHighlighted) return;
    isHighlighted = highlight;
    if (body) body->SetSprite(highlight ? highlightedSprite : defaultSprite);
}

}  // namespace okey
