// The web build's own stand-ins for what its libraries lack, checked on the desktop against the
// libraries they stand in for: the casing table against ICU (every text of the game's two
// dictionaries, Turkish and English rules), the number texts against <charconv>.
#include <gtest/gtest.h>
#include <unicode/casemap.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/NumberText.h"
#include "game/localization/TextInfo.h"

namespace {

// Maps one text with ICU as the reference answer. The buffer leaves room for texts that grow:
// upper-casing the 2-byte "ŉ" gives 3 bytes, and an empty text still gets 16 bytes.
std::string IcuMap(bool upper, const char* locale, const std::string& s) {
    std::vector<char> out(s.size() * 3 + 16);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n =
        upper ? icu::CaseMap::utf8ToUpper(locale, 0, s.data(), static_cast<int32_t>(s.size()), out.data(),
                                          static_cast<int32_t>(out.size()), nullptr, status)
              : icu::CaseMap::utf8ToLower(locale, 0, s.data(), static_cast<int32_t>(s.size()), out.data(),
                                          static_cast<int32_t>(out.size()), nullptr, status);
    // A failure, a full buffer included, becomes a marker text, so the comparison fails visibly
    // instead of using a cut-off result.
    return U_SUCCESS(status) ? std::string(out.data(), static_cast<size_t>(n)) : "<icu failed>";
}

// A dictionary file that cannot be opened leaves an empty text, on which the JSON parser throws,
// so the test cannot pass without it. The added texts bring length changes ("ß" becomes "SS"), the
// Greek final sigma and symbols without case.
std::vector<std::string> DictionaryTexts() {
    std::vector<std::string> texts;
    for (const char* name : {"en-US", "tr-TR"}) {
        std::ifstream in(std::string(OKEY_SOURCE_ASSETS) + "/Localization/" + name + ".json");
        std::stringstream ss;
        ss << in.rdbuf();
        const nlohmann::json dictionary = nlohmann::json::parse(ss.str());
        for (const auto& [key, value] : dictionary["items"].items())
            if (value.is_string()) texts.push_back(value.get<std::string>());
    }
    // Player names and letters the dictionaries may not hold.
    for (const char* extra :
         {"ÇAĞRI Şükrü İğdır ılık", "Straße Œuvre ÿ ŉ", "Ωμέγα ΣΟΦΟΣ", "Москва ЁЛКА", "🂡 ✓ ★ 101"})
        texts.push_back(extra);
    return texts;
}

TEST(WebStandIns, CasingTableAgreesWithIcuOnEveryDictionaryText) {
    const auto texts = DictionaryTexts();
    // The added texts are only five, so this proves that the dictionaries were really read.
    ASSERT_GT(texts.size(), 200u);
    // TextInfo takes the hyphenated name and ICU the underscored one; both must name the same
    // rules.
    for (const auto& [culture, icu] : {std::pair{"tr-TR", "tr_TR"}, std::pair{"en-US", "en_US"}}) {
        const auto info = okey::TextInfo::Create(culture);
        ASSERT_TRUE(info);
        for (const std::string& t : texts) {
            // Both dictionaries run under both cultures, so "i" must become "İ" under tr-TR but
            // "I" under en-US.
            EXPECT_EQ(info->ToUpper(t), IcuMap(true, icu, t)) << culture << ": " << t;
            EXPECT_EQ(info->ToLower(t), IcuMap(false, icu, t)) << culture << ": " << t;
        }
    }
}

TEST(WebStandIns, TitleCaseAndCultures) {
    // Fully capital words stay as they are, mixed ones are lowered after their first letter, and
    // an apostrophe does not start a new word. The invalid byte is kept and separates words; its
    // literals are split because "\xffcd" would read as one escape.
    const struct {
        const char *culture, *input, *title;
    } rows[] = {
        {"tr-TR", "istanbul ılık", "İstanbul Ilık"},
        {"tr-TR", "IŞIK İz", "IŞIK İz"},
        {"tr-TR", "iSTANBUL'da ılık", "İstanbul'da Ilık"},
        {"en-US", "istanbul ılık", "Istanbul Ilık"},
        {"en-US", "it's a NEW day, okey-101", "It's A NEW Day, Okey-101"},
        {"tr-TR",
         "ab\xff"
         "cd",
         "Ab\xff"
         "Cd"},
        {"tr-TR", "  12 -- ' ", "  12 -- ' "},
    };
    for (const auto& row : rows)
        EXPECT_EQ(okey::TextInfo::Create(row.culture)->ToTitleCase(row.input), row.title);
    for (const char* name : {"not a culture", "xx-XX", "", "tr_TR", "tr-"})
        EXPECT_FALSE(okey::TextInfo::Create(name)) << name;
    EXPECT_TRUE(okey::TextInfo::Create("de-DE"));
    EXPECT_EQ(okey::TextInfo::Invariant().ToUpper("istanbul"), "ISTANBUL");
}

TEST(WebStandIns, NumberTextsAgreeWithCharconv) {
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937 random(1905);
    std::vector<float> values{0.0f,     -0.0f,  1.0f,         0.1f,          6.26f,
                              1e20f,    1e-20f, 123456789.0f, 3.4028235e38f, 1.17549435e-38f,
                              1.4e-45f, -2.5f,  0.0001f,      100000.0f,     1234567.0f};
    for (int i = 0; i < 20000; ++i) {
        // Random bits spread over all exponents, unlike random decimals; infinities and NaNs are
        // dropped below.
        const uint32_t bits = random();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float f : values) {
        char text[64];
        const auto res = std::to_chars(text, text + sizeof text, f);
        // to_chars writes no terminating zero, so the end comes from its result pointer.
        const std::string expected(text, res.ptr);
        ASSERT_EQ(engine::ShortestFloatText(f), expected) << expected;
        const auto back = engine::ParseFloat(expected);
        ASSERT_TRUE(back) << expected;
        // Comparing bytes also catches a lost sign of zero, since -0.0f == 0.0f.
        ASSERT_EQ(std::memcmp(&*back, &f, sizeof f), 0) << expected;
    }
    for (const char* t : {"6.26", "1e39", "-1e39", "1e-50", "+1", " 1", "1.5x", "", "-", ".5", "1e", "0x10",
                          "nan", "inf", "3.4028236e38", "1E5", "-0"}) {
        const std::string s(t);
        float f = 0;
        const auto res = std::from_chars(s.data(), s.data() + s.size(), f);
        // from_chars accepts a valid prefix, so "1.5x" succeeds and stops at the "x"; the whole
        // text must be consumed to count as a number.
        const bool ok = res.ec == std::errc() && res.ptr == s.data() + s.size();
        const auto got = engine::ParseFloat(s);
        EXPECT_EQ(got.has_value(), ok) << '"' << s << '"';
        if (ok && got) {
            EXPECT_TRUE(*got == f || (std::isnan(*got) && std::isnan(f))) << s;
        }
        // Doubles need their own verdict: "1e39" overflows a float but fits a double.
        double d = 0;
        const auto rd = std::from_chars(s.data(), s.data() + s.size(), d);
        const bool okd = rd.ec == std::errc() && rd.ptr == s.data() + s.size();
        EXPECT_EQ(engine::ParseDouble(s).has_value(), okd) << '"' << s << '"';
    }
}

}  // namespace
