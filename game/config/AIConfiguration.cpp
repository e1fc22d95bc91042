/*
 * Builds the pacing settings by laying the fields of a JSON text over the member defaults. Load
 * only fetches the text; FromJson does the rest.
 */
#include "game/config/AIConfiguration.h"

#include "engine/platform/Platform.h"
#include "game/config/ConfigReader.h"

namespace okey {
namespace {
constexpr float kMaxPause = 60.0f;  // longer pauses would look like a hung game
}  // namespace

AIConfiguration AIConfiguration::FromJson(const std::optional<std::string>& jsonText) {
    AIConfiguration c;
    ConfigReader r(kAssetName, jsonText);
    // Out-of-range values are refused, not clamped: 75 leaves this pause at 0.4, while 0 is
    // accepted.
    r.Read("PickUpTileDuration", c.PickUpTileDuration, 0.0f, kMaxPause);
    r.Read("DropTileDuration", c.DropTileDuration, 0.0f, kMaxPause);
    r.Read("WaitBetweenAITurns", c.WaitBetweenAITurns, 0.0f, kMaxPause);
    r.Read("timeBetweenPutsOnTable", c.timeBetweenPutsOnTable, 0.0f, kMaxPause);
    r.Read("AdditiveDurationFuzziness", c.AdditiveDurationFuzziness, 0.0f, kMaxPause);
    // Has to come last, since a field counts as known only once a Read has asked for it.
    r.ReportUnknownFields();
    return c;
}

AIConfiguration AIConfiguration::Load() {
    return FromJson(engine::Platform::LoadTextResource(std::string("config/") + kAssetName));
}

}  // namespace okey
