#pragma once
// A player as the earlier app's file describes one (the sender of a pending gift).
#include <cstdint>
#include <optional>
#include <string>

namespace okey::Kestrin::Compatibility {

struct LegacyPlayerData {
    enum class PlayerType : std::int32_t {
        UNKNOWN = 0,
        USER = 1,
        BOT_MALE = 2,
        BOT_FEMALE = 3,
        BOT_UNISEX = 4,
        BOT_ANIMAL = 5,
    };

    PlayerType playerType = PlayerType::UNKNOWN;
    std::optional<std::string> name;
    int avatarIndex = 0;
    int level = 0;
    std::int64_t golds = 0;
};

}  // namespace okey::Kestrin::Compatibility
