#pragma once
// Gold amounts as every screen shows them: groups of three digits separated in the chosen
// language's way (1234567 -> "1,234,567" in English, "1.234.567" in Turkish), a minus sign in
// front of a negative amount. Only what is shown changes with the language; stored amounts are
// plain integers.
#include <cstdint>
#include <string>

namespace okey {

class GoldFormatter {
  public:
    // Grouped by the chosen language's separator (LocalizationManager::GroupSeparator).
    static std::string FormatGold(std::int64_t gold);
    // Grouped by the given separator.
    static std::string FormatGold(std::int64_t gold, char separator);
};

}  // namespace okey
