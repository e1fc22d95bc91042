#pragma once
// Turns the picture handles of the configuration records into drawn sprites. The scene code
// registers each generated sprite and stores the handle in the records; drawing code looks the
// handle up. Handle 0 (SpriteHandle{}) is "no picture".
//
// Art belongs to the scene that made it. Add, called while a scene is being built or is active,
// ties the sprite to that scene: when the scene unloads, its sprites are let go (and their handles
// then give null), so loading a scene again and again does not pile up art. Catalogues that live
// for the whole process (avatars kept by the menu-to-game state, the mascot catalogue) use
// AddShared, or AddSharedOnFirstUse for pictures painted only when first looked up (a catalogue of
// which a scene shows one or two). Handles are never reused, so a stale handle can only give null, never
// another picture.
#include <functional>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/config/SpriteRef.h"

namespace engine {
class Scene;
}

namespace okey {

class SpriteRegistry {
  public:
    // Registers a sprite owned by the active scene (process-wide when there is none) and returns
    // its handle (never 0); a null sprite gives 0.
    static SpriteHandle Add(engine::SpritePtr sprite);
    // Registers a sprite that lives until the process ends.
    static SpriteHandle AddShared(engine::SpritePtr sprite);
    // The same for a sprite painted by paint at the handle's first Get (on the thread that asks)
    // and kept from then on; paint returning null makes the handle give null.
    static SpriteHandle AddSharedOnFirstUse(std::function<engine::SpritePtr()> paint);
    // The sprite of a handle; null for 0, an unknown handle or art of a scene that has unloaded.
    static engine::SpritePtr Get(SpriteHandle handle);
    // Lets go of every sprite the scene owns (called when a scene unloads).
    static void ReleaseScene(const engine::Scene* scene);
    // Sprites registered and not released.
    static int Count();
};

}  // namespace okey
