/*
 * Keeps a seat's discards as a stack in which the last element is the top. AddTile pushes the tile
 * at once and starts its flight, OnNewTileArrive settles what stays visible when the animation
 * ends, and Draw pops the top and uncovers the tile beneath. A tile therefore counts as the top
 * while still in the air. Awake has to run before the first AddTile, because it makes the listener
 * that reports the landing.
 */
#include "game/model/DropPile.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigManager.h"
#include "game/model/RoundView.h"
#include "game/model/TilePile.h"

namespace okey {

namespace {
// Falls back to 0.95 when there is no round provider or no stock to ask.
float StockShrinkScale() {
    const TilePile* pile = RoundView::Pile();
    return pile ? pile->ShrinkScale() : 0.95f;
}
}  // namespace

void DropPile::Awake() {
    // Bound once and kept: detaching matches by id, so a freshly bound delegate would remove
    // nothing.
    DOnNewTileArrive = Tile::DNotifyOnAnimEnd::Bind(this, &DropPile::OnNewTileArrive);
    body = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    if (body && defaultSprite) body->SetSprite(defaultSprite);
}

void DropPile::AddTile(Tile* tile) {
    if (!tile) return;
    tiles.push_back(tile);
    tile->gameObject()->SetActive(true);
    // A face-down okey stays face down; other tiles are turned up.
    if (tile->IsFlipped() && !tile->IsOkey()) tile->Flip();
    tile->OnDropPileRegister(this);
    tile->PositionCorrection(transform()->position().xy(), transform()->rotation(), StockShrinkScale());
    tile->gameObject()->SetLayer(engine::Layers::Default);
    tile->NotifyOnAnimEnd += DOnNewTileArrive;
    waitingForTileArrive = true;
}

void DropPile::OnNewTileArrive(Tile* tile) {
    tile->NotifyOnAnimEnd -= DOnNewTileArrive;
    const auto it = std::find(tiles.begin(), tiles.end(), tile);
    if (it == tiles.end()) return;
    const float e = ConfigManager::GameConfig->ErrorTolerance;
    if (engine::Vec2::Distance(tile->transform()->position().xy(), transform()->position().xy()) > e) {
        // Sent elsewhere before it landed: it is not part of the pile.
        tiles.erase(it);
        return;
    }
    // With two tiles stacked and the second landing, index 0 is hidden and the new top stays
    // shown.
    if (tiles.back() == tile) {
        // Landed on top: it covers the previous discard.
        if (tiles.size() > 1) tiles[tiles.size() - 2]->gameObject()->SetActive(false);
        tile->gameObject()->SetActive(true);
    } else {
        // A later discard already lies on it (two discards in flight at once): it keeps its place
        // in the stack, under that one, and is hidden.
        tile->gameObject()->SetActive(false);
    }
}

Tile* DropPile::Draw() {
    if (tiles.empty()) return nullptr;
    Tile* tile = tiles.back();
    tiles.pop_back();
    // The tile may be taken before it lands; detaching keeps the end of its next flight from
    // calling back into this pile.
    if (waitingForTileArrive) {
        tile->NotifyOnAnimEnd -= DOnNewTileArrive;
        waitingForTileArrive = false;
    }
    tile->gameObject()->SetLayer(engine::Layers::Tile);
    // The tile below was hidden when this one landed on it, so it is shown again.
    if (!tiles.empty()) tiles.back()->gameObject()->SetActive(true);
    tile->OnDropPileUnregister();
    return tile;
}

Tile* DropPile::Peek() const {
    return tiles.empty() ? nullptr : tiles.back();
}

void DropPile::SetProperties(Seat* supplierSeat, Seat* consumerSeat) {
    supplier = supplierSeat;
    consumer = consumerSeat;
}

void DropPile::DropReset() {
    tiles.clear();
    waitingForTileArrive = false;
}

void DropPile::SetHighlight(bool highlight) {
    if (highlight == isHighlighted) return;
    isHighlighted = highlight;
    if (body) body->SetSprite(highlight ? highlightedSprite : defaultSprite);
}

}  // namespace okey
