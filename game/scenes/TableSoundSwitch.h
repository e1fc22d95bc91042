#pragma once
// The sound switch of the game table: a round button whose speaker shows whether the profile's
// sounds are on (TableSoundSwitch), and the speaker pictures it shares with the menu.
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace okey {

class TableSoundSwitch;

// A white speaker, with sound waves when on and a red cross when off (64 x 64 pixels).
engine::SpritePtr PaintSpeakerIcon(bool on);

// The switch as a button of `size` at `position` from the canvas point `anchor` ((0, 0) the
// bottom-left corner, (1, 1) the top-right one), so that it keeps its place in any window.
TableSoundSwitch& BuildTableSoundSwitch(engine::Scene& scene, engine::SceneObject* canvas,
                                        engine::Vec2 position, engine::Vec2 size,
                                        engine::Vec2 anchor = {0, 0});

}  // namespace okey
