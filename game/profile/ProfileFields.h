#pragma once
// The fields of PlayerSaveData in stored order, each with its name and a pointer to it. The stored
// form, the JSON form of the tool and the tests walk this one table, so a field is never missed.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/profile/PlayerSaveData.h"

namespace okey {

struct ProfileField {
    using Vec3Record = std::optional<PlayerSaveData::BFSerializeVec3QuickSolution>;
    using Pointer =
        std::variant<int PlayerSaveData::*, std::int64_t PlayerSaveData::*, bool PlayerSaveData::*,
                     std::optional<std::string> PlayerSaveData::*,
                     std::optional<std::vector<bool>> PlayerSaveData::*, GameType PlayerSaveData::*,
                     DateTime PlayerSaveData::*, Vec3Record PlayerSaveData::*>;
    const char* name;
    Pointer field;
};

inline constexpr int ProfileFieldCount = 38;

// The 38 fields, in the order of the profile record.
const std::array<ProfileField, ProfileFieldCount>& ProfileFields();

}  // namespace okey
