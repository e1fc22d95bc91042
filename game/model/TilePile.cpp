/*
 * Makes the 106 tiles once and then moves them between the stock and the table as the round's
 * store dictates. The store holds the order and how much of it is drawn; this class maps its ids
 * to Tile objects and keeps their visibility, parent and layer in step. A reset collects the
 * tiles, lays a new order out in the store and then clears any return flight. Drawing advances the
 * store first and shows the tile it names. Returning updates the store at once, while the tile's
 * flight ends later through a callback, so a draw or a reset may come in between.
 */
#include "game/model/TilePile.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/config/ConfigManager.h"
#include "game/model/RoundView.h"
#include "game/model/SpriteRegistry.h"
#include "game/model/Utility.h"

namespace okey {

namespace {
// Two copies of 4 colours x 13 numbers, then the two jokers.
constexpr int kStockSize = 106;

rules::LiveRound& Round() {
    // Fetched anew on each call; the pile keeps no copy of the round that could go stale.
    return RoundView::Store().round;
}
}  // namespace

void TilePile::Awake() {
    // The order matters: Initialize sizes tilesById, GenerateTiles fills it and gives out the ids,
    // and only then can ResetStore turn a shuffled list into ids.
    Initialize();
    SetTheme();
    GenerateTiles();
    std::vector<Tile*> order = tilesById;
    Utility::Shuffle(order);
    ResetStore(order);
    UpdateCounter();
}

void TilePile::ResetStore(const std::vector<Tile*>& order) {
    std::vector<int> ids;
    ids.reserve(order.size());
    for (const Tile* tile : order) ids.push_back(tile->Id());
    // Called outside the assertion, so laying the stock out does not depend on what the macro does
    // with its argument.
    const bool laidOut = Round().Reset(ids);
    OKEY_ASSERT(laidOut, "the stock's order names each of its tiles once");
}

const std::vector<Tile*>& TilePile::Tiles() const {
    const rules::LiveRound& round = Round();
    // Rebuilt only when the store's version has moved on; the starting value, the largest
    // uint64_t, stands for a view not built yet. Callers get a reference to this shared cache, so
    // one that wants to reorder the tiles has to copy it first.
    if (orderViewVersion != round.Version()) {
        const RoundStore& store = RoundView::Store();
        orderView.resize(round.StockOrder().size());
        for (size_t i = 0; i < orderView.size(); ++i) orderView[i] = store.TileOf(round.StockOrder()[i]);
        orderViewVersion = round.Version();
    }
    return orderView;
}

Tile* TilePile::TileOfId(int id) const {
    // The size check also covers calls made before Initialize, when tilesById is still empty.
    return rules::LiveRound::ValidId(id) && static_cast<size_t>(id) < tilesById.size()
               ? tilesById[static_cast<size_t>(id)]
               : nullptr;
}

int TilePile::RemainingTileCount() const {
    return Round().StockLeft();
}

int TilePile::Index() const {
    return Round().Drawn();
}

void TilePile::Initialize() {
    body = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    counter = gameObject()->GetComponentInChildren<engine::WorldText>(true);
    // A differing setting is only logged. The id layout in GenerateTiles is fixed, so the size
    // cannot follow the configuration.
    const int configured = ConfigManager::GameConfig->TotalTileCount;
    if (configured != kStockSize)
        engine::Log::Warn("stock: TotalTileCount {} is not the 106 tiles the stock is made of; using 106",
                          configured);
    // The slots stay null until GenerateTiles fills them.
    tilesById.assign(kStockSize, nullptr);
    boxCollider = gameObject()->GetComponent<engine::BoxCollider>();
    if (!boxCollider) boxCollider = &gameObject()->AddComponent<engine::BoxCollider>();
    const engine::Vec2 scale = ConfigManager::TileConfig->Scale;
    // Adds a margin of 0.1 on each side of a tile's size.
    boxCollider->SetSize({scale.x + 0.2f, scale.y + 0.2f});
    // Kept as a member because the same delegate is added in ReturnTile and must be taken off
    // again later.
    OnReturnTileEndDelegate = Tile::DNotifyOnAnimEnd([this](Tile* tile) { OnReturnTileEnd(tile); });
    UpdateCounter();
}

void TilePile::SetTheme() {
    if (!body) return;
    // Without a registered sprite the stock keeps the one it has.
    if (auto sprite = SpriteRegistry::Get(ConfigManager::TileConfig->Theme.BlankSprite))
        body->SetSprite(sprite);
}

Tile* TilePile::MakeTile(Tile::EColor color, Tile::EType type, int number) {
    engine::Scene* scene = gameObject()->scene();
    engine::SceneObject* object = nullptr;
    if (tileTemplate) {
        object = &scene->Instantiate(tileTemplate, tileParent);
    } else {
        // No template: a bare tile (rules only, nothing drawn).
        object = &scene->Create("Tile", tileParent);
        object->AddComponent<Tile>();
    }
    object->transform().SetPosition(transform()->position());
    object->transform().SetRotation(transform()->rotation());
    // Tiles in the stock are hidden; DrawTile is what shows them.
    object->SetActive(false);
    Tile* tile = object->GetComponent<Tile>();
    if (!tile) {
        engine::Log::Error("stock: the tile template made an object without a Tile");
        // Adding the missing component means callers can rely on a non-null result.
        tile = &object->AddComponent<Tile>();
    }
    tile->SetTileProperties(color, type, number);
    return tile;
}

void TilePile::GenerateTiles() {
    // Ids run by copy, colour, then number: copy 1, colour 2, number 5 gives 52 + 26 + 4 = 82. The
    // numbered tiles fill 0 to 103, leaving 104 and 105 for the jokers.
    for (int copy = 0; copy < 2; ++copy)
        for (int c = 0; c < 4; ++c)
            for (int n = 1; n <= 13; ++n)
                tilesById[static_cast<size_t>(52 * copy + 13 * c + (n - 1))] =
                    MakeTile(static_cast<Tile::EColor>(c), Tile::EType::Number, n);
    tilesById[104] = MakeTile(Tile::EColor::Black, Tile::EType::Joker, 1);
    tilesById[105] = MakeTile(Tile::EColor::Black, Tile::EType::Joker, 1);
    RoundStore& store = RoundView::Store();
    // The tile's own id, its slot in tilesById and its slot in the store must all agree, since
    // lookups go both ways between tiles and ids.
    for (size_t id = 0; id < tilesById.size(); ++id) {
        tilesById[id]->SetId(static_cast<int>(id));
        store.tiles[id] = tilesById[id];
    }
}

void TilePile::CollectTiles() {
    const engine::Vec3 position = transform()->position();
    const float rotation = transform()->rotation();
    // Covers drawn tiles as well as those still in the stock. It reads the order of the round that
    // is ending, so it runs before the store is reset.
    for (Tile* tile : Tiles()) {
        engine::SceneObject* object = tile->gameObject();
        object->SetActive(false);
        tile->ResetTile();
        object->SetParent(tileParent, true);
        object->transform().SetPosition(position);
        object->transform().SetRotation(rotation);
    }
}

void TilePile::FinishReset() {
    // If the handler stayed on, the old flight could still report its end into the new round, and
    // a later return of the same tile would add it a second time.
    if (returning) returning->NotifyOnAnimEnd -= OnReturnTileEndDelegate;
    returning = nullptr;
    locked = false;
    SetVisibility(true);
}

void TilePile::PileReset() {
    CollectTiles();
    // A copy, so that the shuffle leaves the cached view matching the store.
    std::vector<Tile*> tiles = Tiles();
    Utility::Shuffle(tiles);
    // The indicator (the first tile drawn) is never a joker.
    if (tiles[0]->Type() == Tile::EType::Joker) {
        // Looking at two places is enough: with two jokers in all and one on top, at most one of
        // the next two is a joker. If places 0 and 1 hold both, the tile at place 2 comes up.
        for (size_t i = 1; i <= 2; ++i) {
            if (tiles[i]->Type() == Tile::EType::Number) {
                std::swap(tiles[0], tiles[i]);
                break;
            }
        }
    }
    ResetStore(tiles);
    FinishReset();
}

void TilePile::PileReset(const rules::DealtRound& deal) {
    CollectTiles();
    // Only an order that names every tile once can be laid out.
    std::vector<bool> seen(tilesById.size(), false);
    // The right length, with each id in range and none repeated, means that every tile is named
    // once. The loop stops at the first bad id, such as a second 7.
    bool whole = deal.order.size() == tilesById.size();
    for (size_t i = 0; whole && i < deal.order.size(); ++i) {
        const int id = deal.order[i];
        whole = id >= 0 && static_cast<size_t>(id) < seen.size() && !seen[static_cast<size_t>(id)];
        if (whole) seen[static_cast<size_t>(id)] = true;
    }
    if (whole) {
        const bool laidOut = Round().Reset(deal.order);
        OKEY_ASSERT(laidOut, "a whole deal lays the stock out");
    } else {
        engine::Log::Error(
            "stock: the deal does not name each of the {} tiles once; the stock keeps its order",
            tilesById.size());
        // The store's present order is laid out again from the start. ResetStore copies the ids
        // out before it resets the store, so handing it the cached view is fine.
        ResetStore(Tiles());
    }
    FinishReset();
}

bool TilePile::PileResetInOrder(const std::vector<Tile*>& order) {
    if (order.size() != tilesById.size()) return false;
    // Sorted copies are equal only if both lists hold the same tiles, so a repeated or foreign
    // tile is refused. This happens before CollectTiles, so a refusal leaves the table as it was;
    // the order itself stays unsorted for ResetStore.
    std::vector<Tile*> sortedOrder = order, sortedTiles = tilesById;
    std::sort(sortedOrder.begin(), sortedOrder.end());
    std::sort(sortedTiles.begin(), sortedTiles.end());
    if (sortedOrder != sortedTiles) return false;
    CollectTiles();
    ResetStore(order);
    FinishReset();
    UpdateCounter();
    return true;
}

Tile* TilePile::DrawTile() {
    // A tile still flying back lies on the stock already (the store took it back when it was
    // sent), so it is the one drawn now: its flight ends here.
    if (locked && returning) OnReturnTileEnd(returning, true);
    locked = false;
    rules::LiveRound& round = Round();
    const int id = round.Draw();
    // The stock is empty: nothing is shown and the counter stays as it is.
    if (id == rules::LiveRound::kNone) return nullptr;
    Tile* tile = TileOfId(id);
    // Must come after the flight was ended above, because ending it hides the tile.
    tile->gameObject()->SetActive(true);
    tile->gameObject()->SetLayer(engine::Layers::Tile);
    if (round.StockLeft() == 0) SetVisibility(false);
    UpdateCounter();
    return tile;
}

bool TilePile::ReturnTile(Tile* tile) {
    if (!tile) return false;
    // Sent again while on its way: it only takes the stock's place as its target again.
    if (!(locked && returning == tile)) {
        rules::LiveRound& round = Round();
        // The store counts it on the stock from now on, however its flight goes.
        if (round.Where(tile->Id()).place != rules::LiveRound::Place::Hand ||
            !round.ReturnToStock(tile->Id()))
            return false;
        // One tile left after a return means that the stock was empty and hidden just before.
        if (round.StockLeft() == 1) SetVisibility(true);
        UpdateCounter();
        locked = true;
        returning = tile;
        tile->Set = nullptr;
        tile->gameObject()->SetParent(tileParent, true);
        // Off the Tile layer while it flies back; DrawTile puts it on that layer again.
        tile->gameObject()->SetLayer(engine::Layers::Default);
        // Added only on the first send. A repeated send skips this block, so the handler is not
        // attached twice.
        tile->NotifyOnAnimEnd += OnReturnTileEndDelegate;
    }
    // Runs for a first and a repeated send alike, aiming at the pile's present position and
    // rotation.
    tile->PositionCorrection(transform()->position().xy(), transform()->rotation(), shrinkScale);
    return true;
}

void TilePile::OnReturnTileEnd(Tile* tile) {
    OnReturnTileEnd(tile, false);
}

void TilePile::OnReturnTileEnd(Tile* tile, bool /*forceReturn*/) {
    // Taken off first, so that a tile which is no longer the one awaited also loses its handler
    // and changes nothing else.
    tile->NotifyOnAnimEnd -= OnReturnTileEndDelegate;
    if (tile != returning) return;
    locked = false;
    returning = nullptr;
    // The flight is over, wherever it ended (it may have been cut short): the tile is shown where
    // the store has it, hidden in the stock.
    if (Round().Where(tile->Id()).place != rules::LiveRound::Place::Stock) return;
    const engine::Vec3 position = transform()->position();
    tile->gameObject()->SetActive(false);
    tile->transform()->SetPosition(position);
    tile->transform()->SetRotation(transform()->rotation());
}

bool TilePile::Depleted() const {
    return Round().StockLeft() == 0;
}

bool TilePile::SetTopTileAsJoker() {
    rules::LiveRound& round = Round();
    const RoundStore& store = RoundView::Store();
    // Starts at the first undrawn place, so tiles already handed out are not considered. With 22
    // drawn and the first okey at place 40, places 22 and 40 are swapped and the others keep their
    // order.
    for (int i = round.Drawn(); i < rules::LiveRound::kTiles; ++i) {
        if (store.TileOf(round.StockOrder()[static_cast<size_t>(i)])->IsOkey())
            return round.SwapInStock(round.Drawn(), i);
    }
    return false;
}

void TilePile::SetVisibility(bool isVisible) {
    if (body) body->SetEnabled(isVisible);
    // The object stays active and only its sprite and layer change, so the counter is not switched
    // off with an empty stock.
    gameObject()->SetLayer(isVisible ? engine::Layers::Tile : engine::Layers::Default);
}

void TilePile::UpdateCounter() {
    if (counter) counter->SetText(std::to_string(RemainingTileCount()));
}

}  // namespace okey
