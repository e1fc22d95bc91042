// libFuzzer target for the language files (Localization/*.json, {"items": {key: text}}): any
// text parses into a dictionary or is refused as broken JSON, and every lookup answers with a
// string: the key's text, the missingTextString text, or the key itself.
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "game/localization/LocalizationManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto doc = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return 0;
    okey::LocalizationManager::LocalizationData dict;
    try {
        doc.get_to(dict);
    } catch (const std::exception&) {
        return 0;  // not an object, or "items" of the wrong type: refused, as the game refuses it
    }
    const auto missing = dict.items.find("missingTextString");
    for (const auto& [key, text] : dict.items)
        if (dict.GetText(key) != text) std::abort();
    const std::string absent = "no such key \x01";
    if (!dict.items.count(absent)) {
        const std::string got = dict.GetText(absent);
        if (got != (missing != dict.items.end() ? missing->second : absent)) std::abort();
    }
    // The dictionary writes back and reads to the same entries.
    nlohmann::json out = dict;
    okey::LocalizationManager::LocalizationData again =
        out.get<okey::LocalizationManager::LocalizationData>();
    if (again.items != dict.items) std::abort();
    return 0;
}
