/*
 * Holds the stock as one fixed list plus an index: slots below index are drawn tiles, slots from
 * index on are still in the pile. Drawing and returning only move index, so the list keeps its
 * tiles for the whole round. Awake builds the tiles once, and the PileReset variants gather them
 * and set a new order. A return runs in two stages: ReturnTile starts the flight and sets locked,
 * and OnReturnTileEnd lowers index when the tile lands.
 */
#include "game/model/TilePile.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/config/ConfigManager.h"
#include "game/model/SpriteRegistry.h"
#include "game/model/Utility.h"

namespace okey {

namespace {
// Two copies of 4 colours x 13 numbers, then the two jokers.
constexpr int kStockSize = 106;
}  // namespace

// The order matters: Initialize sizes the list that GenerateTiles fills by slot, and GenerateTiles
// copies the unshuffled order into tilesById before the shuffle destroys it.
void TilePile::Awake() {
    Initialize();
    SetTheme();
    GenerateTiles();
    Utility::Shuffle(tiles);
}

void TilePile::Initialize() {
    body = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    counter = gameObject()->GetComponentInChildren<engine::WorldText>(true);
    const int configured = ConfigManager::GameConfig->TotalTileCount;
    if (configured != kStockSize)
        engine::Log::Warn("stock: TotalTileCount {} is not the 106 tiles the stock is made of; using 106",
                          configured);
    // Sized with empty slots up front because GenerateTiles assigns by position instead of
    // appending.
    tiles.assign(kStockSize, nullptr);
    boxCollider = gameObject()->GetComponent<engine::BoxCollider>();
    if (!boxCollider) boxCollider = &gameObject()->AddComponent<engine::BoxCollider>();
    const engine::Vec2 scale = ConfigManager::TileConfig->Scale;
    boxCollider->SetSize({scale.x + 0.2f, scale.y + 0.2f});
    // Kept as a member so that the value ReturnTile subscribes is the one OnReturnTileEnd later
    // removes.
    OnReturnTileEndDelegate = Tile::DNotifyOnAnimEnd([this](Tile* tile) { OnReturnTileEnd(tile); });
    UpdateCounter();
}

void TilePile::SetTheme() {
    if (!body) return;
    if (auto sprite = SpriteRegistry::Get(ConfigManager::TileConfig->Theme.BlankSprite))
        body->SetSprite(sprite);
}

// Makes one tile, inactive and lying at the pile's place. A template that yields no Tile component
// is logged and given one, so callers always get a tile.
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
    object->SetActive(false);
    Tile* tile = object->GetComponent<Tile>();
    if (!tile) {
        engine::Log::Error("stock: the tile template made an object without a Tile");
        tile = &object->AddComponent<Tile>();
    }
    tile->SetTileProperties(color, type, number);
    return tile;
}

void TilePile::GenerateTiles() {
    // The slot is the tile's id. Copy 1, colour 2, number 5 lands at 52 + 26 + 4 = 82; the numbers
    // fill 0 to 103 and the jokers take 104 and 105.
    for (int copy = 0; copy < 2; ++copy)
        for (int c = 0; c < 4; ++c)
            for (int n = 1; n <= 13; ++n)
                tiles[static_cast<size_t>(52 * copy + 13 * c + (n - 1))] =
                    MakeTile(static_cast<Tile::EColor>(c), Tile::EType::Number, n);
    tiles[104] = MakeTile(Tile::EColor::Black, Tile::EType::Joker, 1);
    tiles[105] = MakeTile(Tile::EColor::Black, Tile::EType::Joker, 1);
    tilesById = tiles;
}

// Brings back tiles from racks, sets and the table. The position is set after the change of
// parent, so a tile ends at the pile wherever it lay before.
void TilePile::CollectTiles() {
    const engine::Vec3 position = transform()->position();
    const float rotation = transform()->rotation();
    for (Tile* tile : tiles) {
        engine::SceneObject* object = tile->gameObject();
        object->SetActive(false);
        tile->ResetTile();
        object->SetParent(tileParent, true);
        object->transform().SetPosition(position);
        object->transform().SetRotation(rotation);
    }
}

void TilePile::FinishReset() {
    index = 0;
    locked = false;
    SetVisibility(true);
}

void TilePile::PileReset() {
    CollectTiles();
    Utility::Shuffle(tiles);
    // The indicator (the first tile drawn) is never a joker.
    if (tiles[0]->Type() == Tile::EType::Joker) {
        // Two places are enough: there are two jokers and one is on top, so at most one of the
        // next two tiles can be the other.
        for (size_t i = 1; i <= 2; ++i) {
            if (tiles[i]->Type() == Tile::EType::Number) {
                std::swap(tiles[0], tiles[i]);
                break;
            }
        }
    }
    FinishReset();
}

void TilePile::PileReset(const rules::DealtRound& deal) {
    CollectTiles();
    // Only an order that names every tile once can be laid out.
    std::vector<bool> seen(tilesById.size(), false);
    // The right length, ids in range and no repeat together mean that each tile is named once. An
    // id seen a second time clears whole and ends the loop.
    bool whole = deal.order.size() == tilesById.size();
    for (size_t i = 0; whole && i < deal.order.size(); ++i) {
        const int id = deal.order[i];
        whole = id >= 0 && static_cast<size_t>(id) < seen.size() && !seen[static_cast<size_t>(id)];
        if (whole) seen[static_cast<size_t>(id)] = true;
    }
    if (whole) {
        for (size_t i = 0; i < deal.order.size(); ++i)
            tiles[i] = tilesById[static_cast<size_t>(deal.order[i])];
    } else {
        engine::Log::Error(
            "stock: the deal does not name each of the {} tiles once; the stock keeps its order",
            tilesById.size());
    }
    FinishReset();
}

bool TilePile::PileResetInOrder(const std::vector<Tile*>& order) {
    if (order.size() != tiles.size()) return false;
    // Comparing sorted copies ignores order but catches a foreign, missing or doubled tile. It
    // happens before CollectTiles, so a refusal leaves the round untouched.
    std::vector<Tile*> sortedOrder = order, sortedTiles = tiles;
    std::sort(sortedOrder.begin(), sortedOrder.end());
    std::sort(sortedTiles.begin(), sortedTiles.end());
    if (sortedOrder != sortedTiles) return false;
    CollectTiles();
    tiles = order;
    FinishReset();
    UpdateCounter();
    return true;
}

// With index 22 and tiles[21] flying back, the forced return lowers index to 21 and the draw hands
// out tiles[21] again, leaving index at 22.
Tile* TilePile::DrawTile() {
    // A tile still flying back is put onto the stock at once, so it is the one drawn now.
    while (locked && index > 0) OnReturnTileEnd(tiles[static_cast<size_t>(index - 1)], true);
    locked = false;
    if (index >= static_cast<int>(tiles.size())) return nullptr;
    Tile* tile = tiles[static_cast<size_t>(index)];
    ++index;
    tile->gameObject()->SetActive(true);
    tile->gameObject()->SetLayer(engine::Layers::Tile);
    if (index == static_cast<int>(tiles.size())) SetVisibility(false);
    UpdateCounter();
    return tile;
}

void TilePile::ReturnTile(Tile* tile) {
    if (!tile) return;
    // Only the first call detaches and subscribes; calls during the flight just aim the tile at
    // the pile again, so the landing is not counted twice. index stays as it is until the landing.
    if (!locked) {
        locked = true;
        tile->Set = nullptr;
        tile->gameObject()->SetParent(tileParent, true);
        tile->gameObject()->SetLayer(engine::Layers::Default);
        tile->NotifyOnAnimEnd += OnReturnTileEndDelegate;
    }
    tile->PositionCorrection(transform()->position().xy(), transform()->rotation(), shrinkScale);
}

void TilePile::OnReturnTileEnd(Tile* tile) {
    OnReturnTileEnd(tile, false);
}

// Without force, a tile that ended farther from the pile than ErrorTolerance only loses its
// subscription, and index is left alone.
void TilePile::OnReturnTileEnd(Tile* tile, bool forceReturn) {
    locked = false;
    const engine::Vec3 position = transform()->position();
    if (!forceReturn &&
        (tile->transform()->position() - position).Length() > ConfigManager::GameConfig->ErrorTolerance) {
        // Moved somewhere else before it arrived: it stays drawn.
        tile->NotifyOnAnimEnd -= OnReturnTileEndDelegate;
        return;
    }
    tile->gameObject()->SetActive(false);
    tile->transform()->SetPosition(position);
    tile->transform()->SetRotation(transform()->rotation());
    // Read before index drops, since afterwards an empty stock can no longer be told from one that
    // had tiles left.
    const bool wasEmpty = index == static_cast<int>(tiles.size());
    if (index > 0) --index;
    if (wasEmpty) SetVisibility(true);
    UpdateCounter();
    tile->NotifyOnAnimEnd -= OnReturnTileEndDelegate;
}

bool TilePile::Depleted() const {
    return index >= static_cast<int>(tiles.size());
}

// Searches from the top tile itself, so an okey already on top is swapped with itself and counts
// as found. Drawn tiles keep their slots.
bool TilePile::SetTopTileAsJoker() {
    for (size_t i = static_cast<size_t>(index); i < tiles.size(); ++i) {
        if (tiles[i]->IsOkey()) {
            std::swap(tiles[static_cast<size_t>(index)], tiles[i]);
            return true;
        }
    }
    return false;
}

void TilePile::SetVisibility(bool isVisible) {
    if (body) body->SetEnabled(isVisible);
    gameObject()->SetLayer(isVisible ? engine::Layers::Tile : engine::Layers::Default);
}

void TilePile::UpdateCounter() {
    if (counter) counter->SetText(std::to_string(static_cast<int>(tiles.size()) - index));
}

}  // namespace okey
