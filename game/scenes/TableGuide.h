#pragma once
// How to play at the table: a round "?" button in the top bar and the guide screen it opens, over
// everything built before it. The screen only shows and hides itself: the round goes on beneath
// it (computer players keep playing) and nothing of the game's state changes. While it is open the
// table's keys give way to it (Esc closes it, Left / Right turn its pages).
#include <memory>

#include "engine/core/Math.h"
#include "game/menu/HowToPlayScreen.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace okey {

struct TableGuideParts {
    engine::Button* button = nullptr;
    // The guide screen, built when the button is first pressed (until then its fields are null):
    // a hidden screen of seven pages would otherwise cost every frame of every game.
    std::shared_ptr<HowToPlayParts> screen = std::make_shared<HowToPlayParts>();
};

// The button of `size` at `position` from the canvas point `anchor`; the screen on canvas.
TableGuideParts AddTableGuide(engine::Scene& scene, engine::SceneObject& canvas, engine::Vec2 position,
                              engine::Vec2 size, engine::Vec2 anchor = {1, 1});

}  // namespace okey
