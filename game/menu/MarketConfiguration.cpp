/*
 * Turns the market's JSON text into a MarketConfiguration that can be used as it is. FromJson
 * starts from the struct's defaults and replaces a field when its whole array passes the checks in
 * IntArray, so bad input ends as log warnings and not as errors for the caller. Load fetches the
 * text and passes it on, whether or not there was any to read.
 */
#include "game/menu/MarketConfiguration.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace okey {
namespace {

// The array of `field` when it holds kCount whole numbers in [min, max]; none otherwise (logged).
std::optional<std::array<int, TileDeckTheme::kCount>> IntArray(const nlohmann::json& doc, const char* field,
                                                               int min, int max) {
    const auto it = doc.find(field);
    if (it == doc.end()) {
        engine::Log::Warn("{}: '{}' is missing; the default is used", MarketConfiguration::kAssetName, field);
        return std::nullopt;
    }
    if (!it->is_array() || it->size() != TileDeckTheme::kCount) {
        engine::Log::Warn("{}: '{}' must be a list of {} numbers; the default is used",
                          MarketConfiguration::kAssetName, field, TileDeckTheme::kCount);
        return std::nullopt;
    }
    std::array<int, TileDeckTheme::kCount> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        const nlohmann::json& v = (*it)[i];
        // One bad entry rejects the whole array, so prices from the file and default prices are
        // never mixed. The value is tested as long long before it is narrowed: 3000000000 fails
        // the upper limit here instead of being changed by the cast to int. 2500.0 is refused too,
        // because the parser stores it as a floating-point number.
        if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max) {
            engine::Log::Warn("{}: '{}'[{}] is not a whole number from {} to {}; the default is used",
                              MarketConfiguration::kAssetName, field, i, min, max);
            return std::nullopt;
        }
        out[i] = static_cast<int>(v.get<long long>());
    }
    return out;
}

}  // namespace

MarketConfiguration MarketConfiguration::FromJson(const std::optional<std::string>& jsonText) {
    MarketConfiguration c;
    if (!jsonText) {
        engine::Log::Warn("{}: the asset cannot be read; the defaults are used", kAssetName);
        return c;
    }
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // takes the same branch as a list or a bare number.
    const nlohmann::json doc = nlohmann::json::parse(*jsonText, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        engine::Log::Warn("{}: the asset is not a JSON object; the defaults are used", kAssetName);
        return c;
    }
    if (auto prices = IntArray(doc, "DeckPrices", 0, 1000000000)) c.DeckPrices = *prices;
    if (auto order = IntArray(doc, "PreferredOrder", 0, TileDeckTheme::kCount - 1)) {
        // Five values from 0 to 4 without a repeat are a permutation, so looking for a repeat is
        // enough. Sorting brings equal values together: 0, 3, 1, 3, 4 becomes 0, 1, 3, 3, 4 and is
        // refused. A copy is sorted because the original sequence is the data to keep.
        auto sorted = *order;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end())
            c.PreferredOrder = *order;
        else
            engine::Log::Warn("{}: 'PreferredOrder' must name every deck once; the default is used",
                              kAssetName);
    }
    for (const auto& [key, value] : doc.items())
        if (key != "DeckPrices" && key != "PreferredOrder")
            engine::Log::Warn("{}: unknown field '{}'", kAssetName, key);
    return c;
}

MarketConfiguration MarketConfiguration::Load() {
    return FromJson(engine::Platform::LoadTextResource(std::string("config/") + kAssetName));
}

}  // namespace okey
