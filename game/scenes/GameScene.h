#pragma once
// The game scene's builder with its options. The registered scene (SceneRegistry) uses the
// defaults; tests and tools choose lighter or different parts.
#include <optional>

#include "game/config/ConfigManager.h"

namespace engine {
class Scene;
}

namespace okey {

struct GameSceneOptions {
    // The configuration assets to publish; none: the shipped ones (assets/config).
    std::optional<ConfigManager::Assets> assets;
    // Paint the tiles' and the table's looks and the background (rules-only tests skip them).
    bool paintArt = true;
    // Make the profile store and the menu-to-game state when no earlier scene made them, and set up
    // the bet and the opponents the menu's Play would have.
    bool createServices = true;
    // With createServices: also the analytics, crash-report and advert services (ProcessServices).
    bool createAppServices = true;
    // The market deck whose look the tiles take; none: the profile's CurrentDeckIndex.
    std::optional<int> deckIndex;
};

void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options);

}  // namespace okey
