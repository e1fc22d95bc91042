#pragma once
// The rack asset. The rack reads MaxSlotsInRow, BoardSprite and Tint; Scale, SlotPadding and
// BottomOffset are carried for the layout but not read by the rack.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "game/config/SpriteRef.h"

namespace okey {

class BoardConfiguration {
  public:
    engine::Vec2 Scale{8.6f, 2.0f};
    // Slots in each of the rack's two rows; two rows must hold a starting hand of 22 tiles.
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
