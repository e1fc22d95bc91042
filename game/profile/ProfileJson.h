#pragma once
// The profile as a JSON object, for the tool and for people reading a profile: one key per field
// of PlayerSaveData in record order. Ints, longs and bools are JSON values; strings are strings or
// null; DeckConditions an array or null; CurrentGameType "Normal" or "Folding" (a number when the
// stored value has no name); GiftTime {"ticks": N, "kind": "Unspecified|Utc|Local"};
// _serializedMascotPos {"x","y","z"} or null, with each float written as its shortest exact text
// (NaN and infinities as the strings "NaN", "Infinity", "-Infinity").
#include <nlohmann/json.hpp>

#include "game/profile/PlayerSaveData.h"

namespace okey {

class ProfileJson {
  public:
    static nlohmann::ordered_json ToJson(const PlayerSaveData& profile);
    // Keys that are missing keep the profile's defaults; an unknown key, a value of the wrong type
    // or out of range raises ProfileError naming the key.
    static PlayerSaveData FromJson(const nlohmann::ordered_json& doc);
};

}  // namespace okey
