// libFuzzer target for the five configuration assets (assets/config/*.json). The first byte
// chooses the asset, the rest is its text. Any text reads into an asset (fields that are missing,
// malformed or out of range keep their defaults); nothing crashes, and the rack's slot count stays
// within its range.
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/config/AIConfiguration.h"
#include "game/config/BoardConfiguration.h"
#include "game/config/GameConfiguration.h"
#include "game/config/TableConfiguration.h"
#include "game/config/TileConfiguration.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::optional<std::string> text(std::in_place, reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0:
            okey::GameConfiguration::FromJson(text);
            break;
        case 1:
            okey::TileConfiguration::FromJson(text);
            break;
        case 2: {
            const okey::BoardConfiguration board = okey::BoardConfiguration::FromJson(text);
            if (board.MaxSlotsInRow < 11 || board.MaxSlotsInRow > 64) std::abort();
            break;
        }
        case 3:
            okey::AIConfiguration::FromJson(text);
            break;
        default:
            okey::TableConfiguration::FromJson(text);
            break;
    }
    return 0;
}
