// The browser's casing rules: a table of our own instead of ICU (whose data alone would outweigh
// the game). It covers the scripts the game's texts and player names use: Latin (ASCII, Latin-1,
// Latin Extended-A), Greek and Cyrillic, with Turkish and Azerbaijani keeping the dotted and
// dotless i apart. Characters outside the table keep their case.
#include "game/localization/TextInfo.h"

#include <cstdint>
#include <string_view>

namespace okey {
namespace {

// ISO 639-1 languages: a tag whose language is not one of these is no culture.
constexpr std::string_view kLanguages =
    " aa ab ae af ak am an ar as av ay az ba be bg bh bi bm bn bo br bs ca ce ch co cr cs cu cv cy da de"
    " dv dz ee el en eo es et eu fa ff fi fj fo fr fy ga gd gl gn gu gv ha he hi ho hr ht hu hy hz ia id"
    " ie ig ii ik io is it iu ja jv ka kg ki kj kk kl km kn ko kr ks ku kv kw ky la lb lg li ln lo lt lu"
    " lv mg mh mi mk ml mn mr ms mt my na nb nd ne ng nl nn no nr nv ny oc oj om or os pa pi pl ps pt qu"
    " rm rn ro ru rw sa sc sd se sg si sk sl sm sn so sq sr ss st su sv sw ta te tg th ti tk tl tn to tr"
    " ts tt tw ty ug uk ur uz ve vi vo wa wo xh yi yo za zh zu ";

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAlnum(char c) {
    return IsAlpha(c) || (c >= '0' && c <= '9');
}
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A BCP 47 tag: a known language, then subtags of 1 to 8 letters or digits separated by '-'.
bool WellFormed(const std::string& tag, std::string& language) {
    const size_t dash = tag.find('-');
    language = tag.substr(0, dash);
    if (language.size() != 2 || !IsAlpha(language[0]) || !IsAlpha(language[1])) return false;
    for (char& c : language) c = Lower(c);
    if (kLanguages.find(" " + language + " ") == std::string_view::npos) return false;
    size_t start = dash;
    while (start != std::string::npos) {
        const size_t next = tag.find('-', start + 1);
        const size_t end = next == std::string::npos ? tag.size() : next;
        const size_t length = end - start - 1;
        if (length < 1 || length > 8) return false;
        for (size_t i = start + 1; i < end; ++i)
            if (!IsAlnum(tag[i])) return false;
        start = next;
    }
    return true;
}

// Decodes one UTF-8 character at s[i]; -1 (one byte consumed) for an ill-formed sequence.
int32_t Next(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    int32_t c = 0, min = 0;
    if (b < 0x80) {
        ++i;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, c = b & 0x07, min = 0x10000;
    } else {
        ++i;
        return -1;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto t = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((t & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        c = (c << 6) | (t & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += static_cast<size_t>(extra) + 1;
    return c;
}

void Put(std::string& out, int32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Latin Extended-A alternates capital/small in pairs, starting on an even code point in
// 0x100-0x137 and 0x14A-0x177, on an odd one in 0x139-0x148 and 0x179-0x17E.
bool PairedUpper(int32_t c) {
    return (c >= 0x100 && c <= 0x137 && c % 2 == 0) || (c >= 0x14A && c <= 0x177 && c % 2 == 0) ||
           (c >= 0x139 && c <= 0x148 && c % 2 == 1) || (c >= 0x179 && c <= 0x17E && c % 2 == 1);
}
bool PairedLower(int32_t c) {
    return (c >= 0x101 && c <= 0x137 && c % 2 == 1) || (c >= 0x14B && c <= 0x177 && c % 2 == 1) ||
           (c >= 0x13A && c <= 0x148 && c % 2 == 0) || (c >= 0x17A && c <= 0x17E && c % 2 == 0);
}

// Simple (one to one) mappings; Turkish's i pairs are the caller's.
int32_t UpperOf(int32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    if (c == 0x131) return 'I';
    if (c == 0x17F) return 'S';
    if (PairedLower(c)) return c - 1;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
    if (c == 0x3C2) return 0x3A3;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (c >= 0x460 && c <= 0x481 && c % 2 == 1) return c - 1;
    if (c >= 0x48A && c <= 0x4BF && c % 2 == 1) return c - 1;
    if (c >= 0x4D0 && c <= 0x52F && c % 2 == 1) return c - 1;
    return c;
}

int32_t LowerOf(int32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c == 0x178) return 0xFF;
    if (c == 0x130) return 'i';  // ICU gives i and a combining dot outside Turkish; plain i reads the same
    if (PairedUpper(c) && c != 0x130) return c + 1;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x460 && c <= 0x481 && c % 2 == 0) return c + 1;
    if (c >= 0x48A && c <= 0x4BF && c % 2 == 0) return c + 1;
    if (c >= 0x4D0 && c <= 0x52F && c % 2 == 0) return c + 1;
    return c;
}

bool IsLowerLetter(int32_t c) {
    return c == 0xDF || c == 0x138 || c == 0x149 || UpperOf(c) != c;
}

bool IsWordChar(int32_t c) {
    if (c < 0) return false;
    if (c < 0x80) return IsAlnum(static_cast<char>(c));
    if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols, arrows, shapes
    if (c >= 0x3000 && c <= 0x303F) return false;  // CJK punctuation
    if (c >= 0xFE30 && c <= 0xFE6F) return false;  // compatibility punctuation
    if (c >= 0xFF00 && c <= 0xFF0F) return false;
    if (c >= 0x1F000 && c <= 0x1FAFF) return false;  // emoji and pictographs
    return true;
}

bool IsApostrophe(int32_t c) {
    return c == 0x27 || c == 0x2019;
}

enum class Mapping { Upper, Lower };

std::string Map(Mapping mapping, bool turkish, const std::string& text, size_t from, size_t to) {
    std::string out;
    out.reserve(to - from + 8);
    size_t i = from;
    while (i < to) {
        const size_t start = i;
        const int32_t c = Next(text, i);
        if (c < 0) {
            out.append(text, start, i - start);
            continue;
        }
        if (mapping == Mapping::Upper) {
            if (turkish && c == 'i')
                Put(out, 0x130);
            else if (c == 0xDF)
                out += "SS";
            else if (c == 0x149)
                out += "\xCA\xBCN";
            else
                Put(out, UpperOf(c));
        } else {
            if (turkish && c == 'I')
                Put(out, 0x131);
            else if (c == 0x3A3) {
                // A final sigma at the end of a word.
                size_t peek = i;
                const bool more = peek < to && IsWordChar(Next(text, peek));
                Put(out, more || out.empty() ? 0x3C3 : 0x3C2);
            } else if (!turkish && c == 0x130)
                out += "i\xCC\x87";
            else
                Put(out, LowerOf(c));
        }
    }
    return out;
}

}  // namespace

std::optional<TextInfo> TextInfo::Create(const std::string& cultureName) {
    std::string language;
    if (!WellFormed(cultureName, language)) return std::nullopt;
    // The stored id keeps only the language: it is all the table's rules depend on.
    return TextInfo(cultureName, language);
}

TextInfo TextInfo::Invariant() {
    return TextInfo("", "");
}

std::string TextInfo::ToUpper(const std::string& text) const {
    return Map(Mapping::Upper, icuLocale_ == "tr" || icuLocale_ == "az", text, 0, text.size());
}

std::string TextInfo::ToLower(const std::string& text) const {
    return Map(Mapping::Lower, icuLocale_ == "tr" || icuLocale_ == "az", text, 0, text.size());
}

std::string TextInfo::ToTitleCase(const std::string& text) const {
    const bool turkish = icuLocale_ == "tr" || icuLocale_ == "az";
    std::string result;
    result.reserve(text.size() + 8);
    size_t i = 0;
    while (i < text.size()) {
        size_t next = i;
        int32_t c = Next(text, next);
        if (!IsWordChar(c)) {
            result.append(text, i, next - i);
            i = next;
            continue;
        }
        const size_t start = i;
        bool hasLower = false;
        size_t end = i;
        while (end < text.size()) {
            size_t after = end;
            c = Next(text, after);
            if (IsApostrophe(c)) {
                size_t peek = after;
                if (peek >= text.size()) break;
                if (!IsWordChar(Next(text, peek))) break;
            } else if (!IsWordChar(c)) {
                break;
            }
            if (IsLowerLetter(c)) hasLower = true;
            end = after;
        }
        if (hasLower) {
            // The first letter in title (here: upper) case, the rest of the word in lower case.
            size_t firstEnd = start;
            const int32_t first = Next(text, firstEnd);
            std::string head = Map(Mapping::Upper, turkish, text, start, firstEnd);
            if (first == 0xDF) head = "Ss";
            result += head;
            result += Map(Mapping::Lower, turkish, text, firstEnd, end);
        } else {
            result.append(text, start, end - start);
        }
        i = end;
    }
    return result;
}

}  // namespace okey
