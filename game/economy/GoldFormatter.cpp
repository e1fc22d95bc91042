/*
 * Turns a gold amount into text by grouping its decimal digits in threes, with the sign put on
 * last.
 */
#include "game/economy/GoldFormatter.h"

#include "game/localization/LocalizationManager.h"

namespace okey {

std::string GoldFormatter::FormatGold(std::int64_t gold) {
    return FormatGold(gold, LocalizationManager::GroupSeparator());
}

std::string GoldFormatter::FormatGold(std::int64_t gold, char separator) {
    const bool negative = gold < 0;
    // The magnitude of INT64_MIN does not fit in int64; take it in unsigned arithmetic.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(gold + 1)) + 1u : static_cast<std::uint64_t>(gold);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes in when the digits still to come are a multiple of three: 1234567 gets
        // one at i = 1 and i = 4.
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits[static_cast<size_t>(i)];
    }
    return negative ? "-" + out : out;
}

}  // namespace okey
