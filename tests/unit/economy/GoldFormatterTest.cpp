#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/economy/GoldFormatter.h"

namespace okey {
namespace {

TEST(GoldFormatter, GroupsOfThreeDigitsSeparatedByDots) {
    const struct {
        std::int64_t gold;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.000"},
        {950, "950"},
        {1234567, "1.234.567"},
        {12345678, "12.345.678"},
        {1000000000, "1.000.000.000"},
        {-1234, "-1.234"},
        {74500000000LL, "74.500.000.000"},
        {std::numeric_limits<std::int64_t>::min(), "-9.223.372.036.854.775.808"},
    };
    for (const auto& c : cases) EXPECT_EQ(GoldFormatter::FormatGold(c.gold), c.shown) << c.gold;
}

}  // namespace
}  // namespace okey
