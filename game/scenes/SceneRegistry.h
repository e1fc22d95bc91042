#pragma once
// The game's scenes by build index: 0 "Splash", 1 "Menu", 2 "Game". Each is built in code by its
// function (the part an editor plays elsewhere).
namespace engine {
class Scene;
}

namespace okey {

namespace SceneIndex {
constexpr int Splash = 0;
constexpr int Menu = 1;
constexpr int Game = 2;
}  // namespace SceneIndex

// Registers the three scenes with the engine.
void RegisterScenes();

void BuildSplashScene(engine::Scene& scene);
void BuildMenuScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);

}  // namespace okey
