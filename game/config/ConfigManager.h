#pragma once
// Publishes the game scene's five configuration assets through class-wide fields. Every other
// component of the game scene reads its configuration there, so the manager is created first.
// Before any registration the fields hold freshly made (default) assets, so plain unit code never
// meets a missing configuration; after the scene ends they keep the last published values.
#include <memory>

#include "engine/core/Component.h"
#include "game/config/AIConfiguration.h"
#include "game/config/BoardConfiguration.h"
#include "game/config/GameConfiguration.h"
#include "game/config/TableConfiguration.h"
#include "game/config/TileConfiguration.h"

namespace okey {

class ConfigManager : public engine::Component {
  public:
    static inline std::shared_ptr<const GameConfiguration> GameConfig =
        std::make_shared<const GameConfiguration>();
    static inline std::shared_ptr<const TileConfiguration> TileConfig =
        std::make_shared<const TileConfiguration>();
    static inline std::shared_ptr<const BoardConfiguration> BoardConfig =
        std::make_shared<const BoardConfiguration>();
    static inline std::shared_ptr<const AIConfiguration> AIConfig = std::make_shared<const AIConfiguration>();
    static inline std::shared_ptr<const TableConfiguration> TableConfig =
        std::make_shared<const TableConfiguration>();

    // The five assets as the scene sets them (null ones publish the defaults).
    ConfigManager() = default;
    ConfigManager(std::shared_ptr<const GameConfiguration> game,
                  std::shared_ptr<const TileConfiguration> tile,
                  std::shared_ptr<const BoardConfiguration> board, std::shared_ptr<const AIConfiguration> ai,
                  std::shared_ptr<const TableConfiguration> table);

    // The shipped assets (assets/config/*.json over the defaults).
    struct Assets {
        std::shared_ptr<GameConfiguration> game;
        std::shared_ptr<TileConfiguration> tile;
        std::shared_ptr<BoardConfiguration> board;
        std::shared_ptr<AIConfiguration> ai;
        std::shared_ptr<TableConfiguration> table;
    };
    static Assets LoadAssets();

    // Publishes the references, in the order game, tile, board, AI, table.
    void Awake() override;
    // Puts default assets back in the class-wide fields (tests).
    static void ResetToDefaults();

    std::shared_ptr<const GameConfiguration> gameConfig;
    std::shared_ptr<const TileConfiguration> tileConfig;
    std::shared_ptr<const BoardConfiguration> boardConfig;
    std::shared_ptr<const AIConfiguration> aiConfig;
    std::shared_ptr<const TableConfiguration> tableConfig;
};

}  // namespace okey
