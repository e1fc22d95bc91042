// libFuzzer target for the profile JSON of okey101-tool (`profile write` reads it from stdin):
// any text is either refused (broken JSON, or ProfileError naming the key) or gives a profile
// that, when the writer accepts it, stores and reads back to the same profile and the same JSON.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/profile/DataConverter.h"
#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileError.h"
#include "game/profile/ProfileJson.h"

namespace {

// NaN positions compare unequal to themselves; compare the profiles by their JSON instead.
bool SameJson(const okey::PlayerSaveData& a, const okey::PlayerSaveData& b) {
    return okey::ProfileJson::ToJson(a).dump() == okey::ProfileJson::ToJson(b).dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto doc = nlohmann::ordered_json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return 0;
    okey::PlayerSaveData p;
    try {
        p = okey::ProfileJson::FromJson(doc);
    } catch (const okey::ProfileError&) {
        return 0;
    }
    // The JSON form reads back to itself.
    if (!SameJson(okey::ProfileJson::FromJson(okey::ProfileJson::ToJson(p)), p)) std::abort();
    std::vector<std::uint8_t> bytes;
    try {
        bytes = okey::DataConverter::ObjectToByteArray(p);
    } catch (const okey::ProfileError&) {
        return 0;  // refused by the writer: beyond the reader's limits or not storable
    }
    // Whatever the writer stores, the reader reads.
    okey::PlayerSaveData again;
    try {
        again = okey::DataConverter::ByteArrayToObject<okey::PlayerSaveData>(bytes);
    } catch (const okey::ProfileError&) {
        std::abort();
    }
    if (!SameJson(again, p)) std::abort();
    return 0;
}
