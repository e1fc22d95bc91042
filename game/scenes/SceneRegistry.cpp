/*
 * Ties each scene index to the function that builds it, so that a scene can be loaded by index.
 */
#include "game/scenes/SceneRegistry.h"

#include "engine/core/Engine.h"

namespace okey {

void RegisterScenes() {
    engine::Engine& e = engine::Engine::Get();
    e.RegisterScene(SceneIndex::Splash, "Splash", BuildSplashScene);
    e.RegisterScene(SceneIndex::Menu, "Menu", BuildMenuScene);
    e.RegisterScene(SceneIndex::Game, "Game", BuildGameScene);
}

}  // namespace okey
