#pragma once
// The tile asset: a tile's size in world units and the theme (faces, back, joker and colours).
// The theme's pictures are made by the scene code; the JSON asset carries the size and colours.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/config/SpriteRef.h"
#include "game/rules/TileColor.h"

namespace okey {

class TileConfiguration {
  public:
    class TileTheme {
      public:
        engine::Color BodyColor = engine::Color::White();
        engine::Color JokerColor = engine::Color::Rgb(46, 125, 50);
        engine::Color Black = engine::Color::Rgb(33, 33, 33);
        engine::Color Blue = engine::Color::Rgb(21, 101, 192);
        engine::Color Red = engine::Color::Rgb(198, 40, 40);
        engine::Color Yellow = engine::Color::Rgb(230, 150, 0);
        SpriteHandle BlankSprite{};  // the back of a tile
        SpriteHandle JokerSprite{};
        // One picture per number, index = number - 1.
        std::vector<SpriteHandle> BlackSprites, BlueSprites, RedSprites, YellowSprites;

        // The face of number in colour colorType. BlankSprite for a colour outside the four, and
        // also for a number the colour's list has no picture for (a short or empty list).
        SpriteHandle GetSprite(int number, TileEColor colorType) const;
        // The colour's entry; (0, 1, 1, 1) for a value outside the four colours.
        engine::Color GetColor(TileEColor colorType) const;
    };

    // A tile's width and height in world units.
    engine::Vec2 Scale{0.5f, 0.8f};
    TileTheme Theme;

    static constexpr const char* kAssetName = "TileConfiguration";
    static TileConfiguration FromJson(const std::optional<std::string>& jsonText);
    static TileConfiguration Load();
};

}  // namespace okey
