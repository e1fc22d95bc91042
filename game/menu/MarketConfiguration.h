#pragma once
// The deck market's asset (assets/config/MarketConfiguration.json): each deck's price in gold, by
// deck index, and the preferred listing order (a permutation of the deck indices). A missing or
// broken file, or a field of the wrong shape, is logged and that field keeps its default.
#include <array>
#include <optional>
#include <string>

#include "game/model/TileDeckTheme.h"

namespace okey {

struct MarketConfiguration {
    std::array<int, TileDeckTheme::kCount> DeckPrices{0, 2500, 5000, 10000, 25000};
    std::array<int, TileDeckTheme::kCount> PreferredOrder{0, 1, 2, 3, 4};

    static constexpr const char* kAssetName = "MarketConfiguration";
    static MarketConfiguration FromJson(const std::optional<std::string>& jsonText);
    static MarketConfiguration Load();
};

}  // namespace okey
