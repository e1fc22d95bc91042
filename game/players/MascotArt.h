#pragma once
// The mascot figures, painted in code (no image files ship): one small picture per catalogue
// ID, and the standard catalogue built from them. The "empty" entry has no picture.
#include <string>

#include "engine/render/Sprite.h"
#include "game/config/MascotContainer.h"

namespace okey {

class MascotArt {
  public:
    static constexpr int kSize = 160;  // pixels, square

    // The figure of a catalogue ID; a plain star badge for an ID without a figure of its own.
    static engine::SpritePtr Paint(const std::string& id);
    // The standard catalogue with registered pictures, each painted when it is first looked up.
    // Built once per process and kept, so the menu and the game scene share it.
    static MascotContainer& DefaultCatalogue();
};

}  // namespace okey
