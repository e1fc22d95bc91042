/*
 * Reads a tile's size and theme colours from JSON over the defaults declared in the class, and
 * picks the picture and colour for a tile face. Loading fills no sprite list, so until other code
 * fills them GetSprite returns BlankSprite for every number.
 */
#include "game/config/TileConfiguration.h"

#include "engine/platform/Platform.h"
#include "game/config/ConfigReader.h"

namespace okey {

SpriteHandle TileConfiguration::TileTheme::GetSprite(int number, TileEColor colorType) const {
    const std::vector<SpriteHandle>* list = nullptr;
    switch (colorType) {
        case TileEColor::Black:
            list = &BlackSprites;
            break;
        case TileEColor::Blue:
            list = &BlueSprites;
            break;
        case TileEColor::Red:
            list = &RedSprites;
            break;
        case TileEColor::Yellow:
            list = &YellowSprites;
            break;
    }
    // The list is still null here for a colour outside the four cases. The test for numbers below
    // 1 matters for 0, which passes the size test but would wrap to a huge index after the
    // subtraction. With 13 pictures, 13 reads index 12 and 14 gives BlankSprite.
    if (!list || number < 1 || static_cast<size_t>(number) > list->size()) return BlankSprite;
    return (*list)[static_cast<size_t>(number - 1)];
}

engine::Color TileConfiguration::TileTheme::GetColor(TileEColor colorType) const {
    switch (colorType) {
        case TileEColor::Black:
            return Black;
        case TileEColor::Blue:
            return Blue;
        case TileEColor::Red:
            return Red;
        case TileEColor::Yellow:
            return Yellow;
    }
    return {0, 1, 1, 1};
}

TileConfiguration TileConfiguration::FromJson(const std::optional<std::string>& jsonText) {
    TileConfiguration c;
    ConfigReader r(kAssetName, jsonText);
    r.Read("Scale", c.Scale, 0.01f, 10.0f);
    ConfigReader theme = r.Child("Theme");
    theme.Read("BodyColor", c.Theme.BodyColor);
    theme.Read("JokerColor", c.Theme.JokerColor);
    theme.Read("Black", c.Theme.Black);
    theme.Read("Blue", c.Theme.Blue);
    theme.Read("Red", c.Theme.Red);
    theme.Read("Yellow", c.Theme.Yellow);
    theme.ReportUnknownFields();
    r.ReportUnknownFields();
    return c;
}

TileConfiguration TileConfiguration::Load() {
    return FromJson(engine::Platform::LoadTextResource(std::string("config/") + kAssetName));
}

}  // namespace okey
