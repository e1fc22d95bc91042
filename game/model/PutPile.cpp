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

void PutPile::PutTile(Tile* tile) {
    if (!tile) return;
    const bool put = RoundView::Store().round.PutOnPutPile(tile->Id());
    OKEY_ASSERT(put, "a tile put on the table is one of the stock's tiles");
    tile->gameObject()->SetLayer(engine::Layers::Default);
    tile->PositionCorrection(transform()->position().xy(), transform()->rotation(), scaleDownFactor);
    tile->NotifyOnAnimEnd += DNotifyOnTileArrived;
}

void PutPile::OnTileArrived(Tile* tile) {
    tile->NotifyOnAnimEnd -= DNotifyOnTileArrived;
    // It has arrived: it leaves the put pile for the table, or for the rack when refused.
    rules::LiveRound& round = RoundView::Store().round;
    if (round.Where(tile->Id()).place == rules::LiveRound::Place::PutPile) round.Lift(tile->Id());
    Table* table = RoundView::GetTable();
    Seat* user = RoundView::UserSeat();
    Board* rack = user ? user->Board() : nullptr;
    const Table::RegisterResult result =
        table ? table->RegisterTile(tile) : Table::RegisterResult{false, nullptr, tile};
    if (result.Registered) {
        if (result.Okey && rack) rack->RegisterTile(result.Okey, true);
        if (onTableRegisterResult) onTableRegisterResult(result);
    } else if (rack) {
        // No place takes it any more (another tile filled it first): back where it was picked up.
        rack->RegisterTile(tile, tile->InitialPosition(), true);
    } else {
        engine::Log::Warn("put pile: the table refused a tile and there is no user rack to return it to");
    }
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
