#include "game/model/DropPile.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/model/RoundView.h"
#include "game/model/TilePile.h"

namespace okey {

namespace {
float StockShrinkScale() {
    const TilePile* pile = RoundView::Pile();
    return pile ? pile->ShrinkScale() : 0.95f;
}

rules::LiveRound& Round() {
    return RoundView::Store().round;
}
}  // namespace

void DropPile::Awake() {
    DOnNewTileArrive = Tile::DNotifyOnAnimEnd::Bind(this, &DropPile::OnNewTileArrive);
    pileIndex = Round().AddDiscardPile();
    body = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    if (body && defaultSprite) body->SetSprite(defaultSprite);
}

void DropPile::AddTile(Tile* tile) {
    if (!tile) return;
    const bool discarded = Round().Discard(tile->Id(), pileIndex);
    OKEY_ASSERT(discarded, "a discarded tile is one of the stock's tiles");
    tile->gameObject()->SetActive(true);
    if (tile->IsFlipped() && !tile->IsOkey()) tile->Flip();
    tile->OnDropPileRegister(this);
    tile->PositionCorrection(transform()->position().xy(), transform()->rotation(), StockShrinkScale());
    tile->gameObject()->SetLayer(engine::Layers::Default);
    tile->NotifyOnAnimEnd += DOnNewTileArrive;
    waitingForTileArrive = true;
}

void DropPile::OnNewTileArrive(Tile* tile) {
    tile->NotifyOnAnimEnd -= DOnNewTileArrive;
    rules::LiveRound& round = Round();
    const rules::LiveRound::Spot& spot = round.Where(tile->Id());
    // The store decided when the tile was discarded that it lies on this pile; the flight only
    // shows it. A tile taken since is another place's to show.
    if (spot.place != rules::LiveRound::Place::Discard || spot.owner != pileIndex) return;
    // A flight sent astray before it landed goes on to the pile, where the round has the tile.
    if (!(tile->transform()->position().xy() == transform()->position().xy()))
        tile->PositionCorrection(transform()->position().xy(), transform()->rotation(), StockShrinkScale());
    const std::vector<Tile*>& tiles = Tiles();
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

const std::vector<Tile*>& DropPile::Tiles() const {
    const rules::LiveRound& round = Round();
    if (viewVersion != round.DiscardVersion(pileIndex)) {
        const RoundStore& store = RoundView::Store();
        const std::vector<int>& ids = round.Discards(pileIndex);
        view.resize(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) view[i] = store.TileOf(ids[i]);
        viewVersion = round.DiscardVersion(pileIndex);
    }
    return view;
}

int DropPile::Count() const {
    return static_cast<int>(Round().Discards(pileIndex).size());
}

Tile* DropPile::Draw() {
    const int id = Round().TakeDiscard(pileIndex);
    if (id == rules::LiveRound::kNone) return nullptr;
    Tile* tile = RoundView::Store().TileOf(id);
    const std::vector<Tile*>& tiles = Tiles();
    if (waitingForTileArrive) {
        tile->NotifyOnAnimEnd -= DOnNewTileArrive;
        waitingForTileArrive = false;
    }
    tile->gameObject()->SetLayer(engine::Layers::Tile);
    if (!tiles.empty()) tiles.back()->gameObject()->SetActive(true);
    tile->OnDropPileUnregister();
    return tile;
}

Tile* DropPile::Peek() const {
    const std::vector<int>& ids = Round().Discards(pileIndex);
    return ids.empty() ? nullptr : RoundView::Store().TileOf(ids.back());
}

void DropPile::SetProperties(Seat* supplierSeat, Seat* consumerSeat) {
    supplier = supplierSeat;
    consumer = consumerSeat;
}

void DropPile::DropReset() {
    rules::LiveRound& round = Round();
    while (round.TakeDiscard(pileIndex) != rules::LiveRound::kNone) {
    }
    waitingForTileArrive = false;
}

void DropPile::SetHighlight(bool highlight) {
    if (highlight == isHighlighted) return;
    isHighlighted = highlight;
    if (body) body->SetSprite(highlight ? highlightedSprite : defaultSprite);
}

}  // namespace okey
