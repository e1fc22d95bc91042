/*
 * Checks the grouping of gold amounts in three ways: against a table with the separator passed in,
 * against the loaded language when no separator is given, and against ICU's Icelandic formatter as
 * an independent reference. The language case changes state held by LocalizationManager, so it
 * loads a language before formatting and resets the manager at the end; the other two pass the
 * separator themselves and load no language.
 */
#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "game/economy/GoldFormatter.h"
#include "game/localization/LocalizationManager.h"

namespace okey {
namespace {

TEST(GoldFormatter, GroupsOfThreeDigitsSeparatedByTheGivenCharacter) {
    // The table covers both sides of a group boundary (999 and 1000), zero and negatives. The
    // int64_t minimum is here because its magnitude does not fit in int64_t, so negating it before
    // taking digits would overflow.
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
    for (const auto& c : cases) {
        EXPECT_EQ(GoldFormatter::FormatGold(c.gold, '.'), c.shown) << c.gold;
        std::string commas = c.shown;
        for (char& ch : commas)
            if (ch == '.') ch = ',';
        EXPECT_EQ(GoldFormatter::FormatGold(c.gold, ','), commas) << c.gold;
    }
}

// What is shown follows the chosen language: "1,450" in English would otherwise read as one and a
// half in "1.450"; Turkish groups with dots.
TEST(GoldFormatter, FollowsTheChosenLanguagesGrouping) {
    const struct {
        const char* language;
        const char* shown;
    } cases[] = {{"en-US", "1,450"}, {"tr-TR", "1.450"}};
    for (const auto& c : cases) {
        LocalizationManager::LoadLocalizedText(c.language);
        EXPECT_EQ(GoldFormatter::FormatGold(1450), c.shown) << c.language;
        // c.shown[1] is the separator, read from the short expected text: the ',' of "1,450" makes
        // this "-74,500,000,000".
        EXPECT_EQ(GoldFormatter::FormatGold(-74500000000LL),
                  std::string("-74") + c.shown[1] + "500" + c.shown[1] + "000" + c.shown[1] + "000")
            << c.language;
    }
    LocalizationManager::Reset();
}

// With dots the grouping is Icelandic number formatting without decimals ("{0:n0}" under is-IS).
TEST(GoldFormatter, MatchesIcuIcelandicGrouping) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> icelandic(
        icu::NumberFormat::createInstance(icu::Locale("is", "IS"), status));
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    icelandic->setMaximumFractionDigits(0);
    for (std::int64_t gold : {0LL, 7LL, 999LL, 1000LL, 12345LL, 12345678LL, 1000000000LL, -1234LL, -5LL,
                              74500000000LL, 9223372036854775807LL}) {
        // ICU appends to both output strings, so they start empty for each amount.
        icu::UnicodeString shown;
        icelandic->format(static_cast<int64_t>(gold), shown);
        std::string utf8;
        shown.toUTF8String(utf8);
        EXPECT_EQ(GoldFormatter::FormatGold(gold, '.'), utf8) << gold;
    }
}

}  // namespace
}  // namespace okey
