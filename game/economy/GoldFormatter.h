#pragma once
// Gold amounts as every screen shows them: groups of three digits separated by "."
// (1234567 -> "1.234.567"), a minus sign in front of a negative amount.
#include <cstdint>
#include <string>

namespace okey {

class GoldFormatter {
public:
    static std::string FormatGold(std::int64_t gold);
};

}  // namespace okey
