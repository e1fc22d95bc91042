#include "game/model/PutPile.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/model/Board.h"
#include "game/model/RoundView.h"
#include "game/model/Seat.h"

namespace okey {

void PutPile::Awake() {
    body = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    if (body && defaultSprite) body->SetSprite(defaultSprite);
    DNotifyOnTileArrived = Tile::DNotifyOnAnimEnd::Bind(this, &PutPile::OnTileArrived);
}

Table::RegisterResult PutPile::PutTile(Tile* tile) {
    Table* table = RoundView::GetTable();
    if (!tile || !table) return {false, nullptr, tile};
    const Table::RegisterResult result = table->RegisterTile(tile);
    if (!result.Registered) return result;
    // The table sent it to its slot; it goes there by the put pile.
    tile->PositionCorrection(transform()->position().xy(), transform()->rotation(), scaleDownFactor);
    tile->NotifyOnAnimEnd -= DNotifyOnTileArrived;
    tile->NotifyOnAnimEnd += DNotifyOnTileArrived;
    return result;
}

void PutPile::OnTileArrived(Tile* tile) {
    tile->NotifyOnAnimEnd -= DNotifyOnTileArrived;
    // On to where the table has it now (its place may have moved since, or it may have been taken
    // back to the rack, which then sent it there).
    if (Table* table = RoundView::GetTable()) table->SendToSlot(tile);
}

const std::vector<Tile*>& PutPile::TilesToPut() const {
    const RoundStore& store = RoundView::Store();
    if (viewVersion != store.round.Version()) {
        const std::vector<int>& ids = store.round.PutPile();
        view.resize(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) view[i] = store.TileOf(ids[i]);
        viewVersion = store.round.Version();
    }
    return view;
}

void PutPile::PutPileReset() {
    rules::LiveRound& round = RoundView::Store().round;
    while (!round.PutPile().empty()) round.Lift(round.PutPile().back());
    SetHighlight(false);
}

void PutPile::SetHighlight(bool highlight) {
    if (highlight == isHighlighted) return;
    isHighlighted = highlight;
    if (body) body->SetSprite(highlight ? highlightedSprite : defaultSprite);
}

}  // namespace okey
