#pragma once
// The computer player's pacing, in seconds.
#include <optional>
#include <string>
#include <vector>

#include "game/config/SpriteRef.h"

namespace okey {

class AIConfiguration {
  public:
    float PickUpTileDuration = 0.4f;
    float DropTileDuration = 0.7f;
    float WaitBetweenAITurns = 0.3f;
    float timeBetweenPutsOnTable = 0.8f;
    // Upper end of the random extra added to the pick-up and drop pauses.
    float AdditiveDurationFuzziness = 0.2f;
    // Not read; the opponents' pictures come from the avatar catalogue.

    static constexpr const char* kAssetName = "AIConfiguration";
    static AIConfiguration FromJson(const std::optional<std::string>& jsonText);
    static AIConfiguration Load();
};

}  // namespace okey
