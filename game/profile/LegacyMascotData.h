#pragma once
// The mascot the user had chosen in the earlier app. Its name is today's mascot id.
#include <array>
#include <optional>
#include <string>

#include "game/profile/LegacyVector2.h"

namespace okey::Kestrin::Compatibility {

struct LegacyMascotData {
    // The earlier app's mascot names by old index.
    static constexpr std::array<const char*, 21> MASCOT_NAME{
        "bunny",  "canary",  "cat",       "lion",      "dog",  "eagle",   "deer",
        "pigeon", "tiger",   "crocodile", "rooster",   "bear", "goat",    "bull",
        "parrot", "balloon", "bluebead",  "horseshoe", "star", "ladybug", "clover",
    };

    int index = 0;
    std::optional<std::string> name;
    LegacyVector2 positionHome;
    LegacyVector2 positionTable;
    bool isEnabled = false;
    bool isFirstTimeUsed = false;
};

}  // namespace okey::Kestrin::Compatibility
