#pragma once
// Builds the tile model of the game table into a scene, as an editor would: the configuration
// registry, the set manager, the stock with its tile template, the indicator's place, four seats
// (rack, discard pile and player-card anchor each), the put pile, and the table with its rows and
// highlighter, all placed from game/model/Layout.h and wired together. The game scene and the
// tests share it; the game scene adds the game manager, controllers, cards and UI around it.
#include <array>
#include <memory>

#include "game/config/ConfigManager.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace okey {

class GameManager;
class PutPile;
class Seat;
class SetManager;
class Table;
class TilePile;

struct TableModelOptions {
    // The assets to publish; null ones are defaults (the game scene passes ConfigManager::LoadAssets()).
    ConfigManager::Assets assets;
    // Paint the tile theme and the pieces' looks (tests that only check rules may skip it).
    bool paintArt = true;
    // The market deck whose look the tiles take (TileDeckTheme).
    int deckIndex = 0;
};

struct TableModel {
    ConfigManager* config = nullptr;
    SetManager* setManager = nullptr;
    TilePile* pile = nullptr;
    engine::SceneObject* indicatorPlace = nullptr;
    std::array<Seat*, 4> seats{};
    PutPile* putPile = nullptr;
    Table* table = nullptr;
    // Parent of the tiles in the stock and of the sets.
    engine::SceneObject* tilesRoot = nullptr;

    // Hands the stock, seats and table to a game manager (its editor references).
    void Wire(GameManager& gameManager) const;
};

TableModel BuildTableModel(engine::Scene& scene, const TableModelOptions& options = {});

}  // namespace okey
