/*
 * Ranks stored profiles by games played; empty bytes and any std::exception from the converter
 * both come out as -1.
 */
#include "game/services/CloudProvider.h"

#include "game/profile/DataConverter.h"
#include "game/profile/ProfileError.h"

namespace okey {

int GamesPlayedOf(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return -1;
    try {
        return DataConverter::ByteArrayToObject<PlayerSaveData>(bytes).GamePlayed;
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace okey
