/*
 * Hands configuration assets from an instance to the class-wide fields that readers use. A manager
 * first stores the references it is given, and only Awake publishes them. LoadAssets builds a set
 * from the asset files but neither stores nor publishes it, so its result has to be passed to a
 * manager.
 */
#include "game/config/ConfigManager.h"

namespace okey {

ConfigManager::ConfigManager(std::shared_ptr<const GameConfiguration> game,
                             std::shared_ptr<const TileConfiguration> tile,
                             std::shared_ptr<const BoardConfiguration> board,
                             std::shared_ptr<const AIConfiguration> ai,
                             std::shared_ptr<const TableConfiguration> table)
    : gameConfig(std::move(game)),
      tileConfig(std::move(tile)),
      boardConfig(std::move(board)),
      aiConfig(std::move(ai)),
      tableConfig(std::move(table)) {}

ConfigManager::Assets ConfigManager::LoadAssets() {
    Assets a;
    a.game = std::make_shared<GameConfiguration>(GameConfiguration::Load());
    a.tile = std::make_shared<TileConfiguration>(TileConfiguration::Load());
    a.board = std::make_shared<BoardConfiguration>(BoardConfiguration::Load());
    a.ai = std::make_shared<AIConfiguration>(AIConfiguration::Load());
    a.table = std::make_shared<TableConfiguration>(TableConfiguration::Load());
    return a;
}

// The fields share ownership with the members, so a published asset outlives its manager. A second
// manager's Awake replaces what the first one published.
void ConfigManager::Awake() {
    // A reference left empty publishes a fresh default asset, so no reader ever meets none.
    GameConfig = gameConfig ? gameConfig : std::make_shared<const GameConfiguration>();
    TileConfig = tileConfig ? tileConfig : std::make_shared<const TileConfiguration>();
    BoardConfig = boardConfig ? boardConfig : std::make_shared<const BoardConfiguration>();
    AIConfig = aiConfig ? aiConfig : std::make_shared<const AIConfiguration>();
    TableConfig = tableConfig ? tableConfig : std::make_shared<const TableConfiguration>();
}

// Swaps the pointers and leaves the old assets untouched, so code that kept its own shared_ptr
// still sees the earlier values. A manager's own references stay as well, and its next Awake would
// publish them again.
void ConfigManager::ResetToDefaults() {
    GameConfig = std::make_shared<const GameConfiguration>();
    TileConfig = std::make_shared<const TileConfiguration>();
    BoardConfig = std::make_shared<const BoardConfiguration>();
    AIConfig = std::make_shared<const AIConfiguration>();
    TableConfig = std::make_shared<const TableConfiguration>();
}

}  // namespace okey
