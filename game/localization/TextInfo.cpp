#include "game/localization/TextInfo.h"

#include <unicode/casemap.h>
#include <unicode/locid.h>
#include <unicode/stringoptions.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <vector>

#include "engine/core/Log.h"

namespace okey {
namespace {

enum class Mapping { Upper, Lower, TitleWhole };

// One ICU case mapping of a UTF-8 string; the input is returned unchanged if ICU refuses it
// (it never does for the mappings used here, but a text must never be lost to casing).
std::string Map(Mapping mapping, const std::string& locale, const char* src, int32_t length) {
    if (length == 0) return {};
    std::vector<char> out(static_cast<size_t>(length) + 16);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t written = 0;
        const auto capacity = static_cast<int32_t>(out.size());
        switch (mapping) {
            case Mapping::Upper:
                written = icu::CaseMap::utf8ToUpper(locale.c_str(), 0, src, length, out.data(), capacity,
                                                    nullptr, status);
                break;
            case Mapping::Lower:
                written = icu::CaseMap::utf8ToLower(locale.c_str(), 0, src, length, out.data(), capacity,
                                                    nullptr, status);
                break;
            case Mapping::TitleWhole:
                written = icu::CaseMap::utf8ToTitle(locale.c_str(), U_TITLECASE_WHOLE_STRING, nullptr, src,
                                                    length, out.data(), capacity, nullptr, status);
                break;
        }
        if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
            out.resize(static_cast<size_t>(written) + 1);
            continue;
        }
        if (U_FAILURE(status)) {
            engine::Log::Warn("case mapping failed for locale '{}': {}", locale, u_errorName(status));
            return std::string(src, static_cast<size_t>(length));
        }
        return std::string(out.data(), static_cast<size_t>(written));
    }
    return std::string(src, static_cast<size_t>(length));
}

bool IsWordChar(UChar32 c) {
    if (c < 0) return false;  // an ill-formed byte sequence separates words
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK)) != 0;
}

bool IsApostrophe(UChar32 c) {
    return c == 0x27 || c == 0x2019;
}

}  // namespace

std::optional<TextInfo> TextInfo::Create(const std::string& cultureName) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(cultureName, status);
    // ICU accepts any well-formed tag; a language it has no ISO code for is no culture of ours.
    if (U_FAILURE(status) || locale.isBogus() || *locale.getISO3Language() == '\0') return std::nullopt;
    return TextInfo(cultureName, locale.getName());
}

TextInfo TextInfo::Invariant() {
    return TextInfo("", "");
}

std::string TextInfo::ToUpper(const std::string& text) const {
    return Map(Mapping::Upper, icuLocale_, text.data(), static_cast<int32_t>(text.size()));
}

std::string TextInfo::ToLower(const std::string& text) const {
    return Map(Mapping::Lower, icuLocale_, text.data(), static_cast<int32_t>(text.size()));
}

std::string TextInfo::ToTitleCase(const std::string& text) const {
    const char* s = text.data();
    const auto length = static_cast<int32_t>(text.size());
    std::string result;
    result.reserve(text.size() + 8);
    int32_t i = 0;
    while (i < length) {
        int32_t next = i;
        UChar32 c = 0;
        U8_NEXT(s, next, length, c);
        if (!IsWordChar(c)) {
            result.append(s + i, static_cast<size_t>(next - i));
            i = next;
            continue;
        }
        // Collect one word and note whether it holds a lower-case letter.
        const int32_t start = i;
        bool hasLower = false;
        int32_t end = i;
        while (end < length) {
            int32_t after = end;
            U8_NEXT(s, after, length, c);
            if (IsApostrophe(c)) {
                // Part of the word only when a word character follows it.
                int32_t peek = after;
                UChar32 d = 0;
                if (peek >= length) break;
                U8_NEXT(s, peek, length, d);
                if (!IsWordChar(d)) break;
            } else if (!IsWordChar(c)) {
                break;
            }
            if (u_islower(c)) hasLower = true;
            end = after;
        }
        if (hasLower)
            result += Map(Mapping::TitleWhole, icuLocale_, s + start, end - start);
        else
            result.append(s + start, static_cast<size_t>(end - start));  // all capitals (or no letters)
        i = end;
    }
    return result;
}

}  // namespace okey
