#pragma once
// The game's scenes by build index: 0 "Splash", 1 "Menu", 2 "Game". The scenes layer registers a
// builder for each (RegisterScenes, game/scenes/SceneRegistry.h); the layers below load one by
// its index through the engine (leaving a game loads the menu, Play loads the game).
namespace okey::SceneIndex {

constexpr int Splash = 0;
constexpr int Menu = 1;
constexpr int Game = 2;

}  // namespace okey::SceneIndex
