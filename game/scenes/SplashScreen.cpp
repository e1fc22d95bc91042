/*
 * Registers the scene change under a name and has that name called after a delay.
 */
#include "game/scenes/SplashScreen.h"

#include "engine/core/Engine.h"
#include "game/scenes/SceneRegistry.h"

namespace okey {

SplashScreen::SplashScreen() {
    // The name must match the one Start passes to Invoke.
    RegisterInvokable("LoadGameScene", [this] { LoadGameScene(); });
}

void SplashScreen::Start() {
    Invoke("LoadGameScene", 1.0f);
}

void SplashScreen::LoadGameScene() {
    engine::Engine::Get().LoadScene(SceneIndex::Menu);
}

}  // namespace okey
