#pragma once
// The rack asset. The rack reads BoardSprite and Tint; Scale, SlotPadding and BottomOffset are
// carried for the layout but not read by the rack. MaxSlotsInRow is read from the asset but the rack
// does not use it either: the rack keeps its own slot count per row (at least 20, more when its
// width holds more tiles, and one more per row when the rack is full).
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "game/config/SpriteRef.h"

namespace okey {

class BoardConfiguration {
  public:
    engine::Vec2 Scale{8.6f, 2.0f};
    // Slots per row as the asset gives them (11 to 64); the rack keeps its own count (see above).
    int MaxSlotsInRow = 17;
    float SlotPadding = 0.15f;
    float BottomOffset = 0.15f;
    SpriteHandle BoardSprite{};
    engine::Color Tint = engine::Color::White();

    static constexpr const char* kAssetName = "BoardConfiguration";
    static BoardConfiguration FromJson(const std::optional<std::string>& jsonText);
    static BoardConfiguration Load();
};

}  // namespace okey
