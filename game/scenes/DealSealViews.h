#pragma once
// The table's views of the deal seal and of the round's breakdown: the short seal shown on the
// table while a round is played, and on the score table the opened seal (seed and salt), how to
// check it, names that open a seat's details, and the details view itself (RoundDetails).
#include "engine/core/Scene.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace okey {

class Scoreboard;

// The seal's label on the table's canvas (hidden until the first deal); the game manager fills it.
engine::Text& BuildDealSealLabel(engine::Scene& scene, engine::SceneObject& canvas);
// Adds the seal's lines, the name buttons and the details view to a built score table: its panel
// grows downwards to make room below the buttons.
void AddRoundDetails(engine::Scene& scene, Scoreboard& board);

}  // namespace okey
