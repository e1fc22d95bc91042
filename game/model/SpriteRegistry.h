#pragma once
// Turns the picture handles of the configuration records into drawn sprites. The scene code
// registers each generated sprite once and stores the handle in the records; drawing code looks the
// handle up. Handle 0 (SpriteHandle{}) is "no picture".
#include <vector>

#include "engine/render/Sprite.h"
#include "game/config/SpriteRef.h"

namespace okey {

class SpriteRegistry {
  public:
    // Registers a sprite and returns its handle (never 0); a null sprite gives 0.
    static SpriteHandle Add(engine::SpritePtr sprite);
    // The sprite of a handle; null for 0 or an unknown handle.
    static engine::SpritePtr Get(SpriteHandle handle);
    static int Count();

  private:
    static std::vector<engine::SpritePtr>& Store();
};

}  // namespace okey
