/*
 * Builds the rack settings from member defaults and the JSON text that Load fetches; the picture
 * is not among the fields read.
 */
#include "game/config/BoardConfiguration.h"

#include "engine/platform/Platform.h"
#include "game/config/ConfigReader.h"

namespace okey {

BoardConfiguration BoardConfiguration::FromJson(const std::optional<std::string>& jsonText) {
    BoardConfiguration c;
    ConfigReader r(kAssetName, jsonText);
    // The pair is taken whole or not at all: [8, 200] keeps 8.6 and 2.0.
    r.Read("Scale", c.Scale, 0.01f, 100.0f);
    r.Read("MaxSlotsInRow", c.MaxSlotsInRow, 11, 64);
    r.Read("SlotPadding", c.SlotPadding, 0.0f, 10.0f);
    r.Read("BottomOffset", c.BottomOffset, 0.0f, 10.0f);
    r.Read("Tint", c.Tint);
    r.ReportUnknownFields();
    return c;
}

BoardConfiguration BoardConfiguration::Load() {
    return FromJson(engine::Platform::LoadTextResource(std::string("config/") + kAssetName));
}

}  // namespace okey
