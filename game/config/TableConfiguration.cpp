/*
 * Builds the table configuration without taking any value from the JSON: the text is read only to
 * report stray fields, and BackgroundCloth stays SpriteHandle{}.
 */
#include "game/config/TableConfiguration.h"

#include "engine/platform/Platform.h"
#include "game/config/ConfigReader.h"

namespace okey {

TableConfiguration TableConfiguration::FromJson(const std::optional<std::string>& jsonText) {
    TableConfiguration c;
    ConfigReader r(kAssetName, jsonText);
    r.ReportUnknownFields();
    return c;
}

TableConfiguration TableConfiguration::Load() {
    return FromJson(engine::Platform::LoadTextResource(std::string("config/") + kAssetName));
}

}  // namespace okey
