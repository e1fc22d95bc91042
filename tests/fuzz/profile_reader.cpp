// libFuzzer target for the stored-profile reader: any bytes either read as a profile or are
// refused with ProfileError. A profile that reads must write and read back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "game/profile/DataConverter.h"
#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using okey::DataConverter;
    using okey::PlayerSaveData;
    try {
        const PlayerSaveData p = DataConverter::ByteArrayToObject<PlayerSaveData>(std::span(data, size));
        const std::vector<std::uint8_t> bytes = DataConverter::ObjectToByteArray(p);
        const PlayerSaveData again = DataConverter::ByteArrayToObject<PlayerSaveData>(bytes);
        if (DataConverter::ObjectToByteArray(again) != bytes) std::abort();
    } catch (const okey::ProfileError&) {
        // a clean refusal
    }
    return 0;
}
