#pragma once
// The game's scenes by build index: 0 "Splash", 1 "Menu", 2 "Game" (SceneIndex). Each is built in
// code by its function (the part an editor plays elsewhere).
#include "game/flow/SceneIndex.h"

namespace engine {
class Scene;
}

namespace okey {

// Registers the three scenes with the engine.
void RegisterScenes();

void BuildSplashScene(engine::Scene& scene);
void BuildMenuScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);

}  // namespace okey
