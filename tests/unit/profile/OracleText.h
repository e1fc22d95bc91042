/*
 * Turns a profile into lines of text that can be compared with the reference program's output, and
 * brings that output into the same form. OracleLines walks the field table and picks the format of
 * each line by the type of the field's member pointer, while ParseOracleText reads the reference
 * text and removes the decimal form of floats. Both give a vector of strings, so a comparison
 * checks the order of the fields as well as their values.
 */
#pragma once
// A profile printed the way the C# reference program (tests/data/nrbf/oracle) prints what
// .NET's BinaryFormatter read: one name=value line per field. Floats are compared by their bits
// only ("x=bits=0x40C851EC"), since the decimal text is .NET's own formatting.
#include <fmt/format.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileFields.h"

namespace profiletest {

inline std::string OracleQuote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20)
            out += fmt::format("\\u{:04x}", c);
        else
            out.push_back(static_cast<char>(c));
    }
    return out + "\"";
}

inline std::string FloatBits(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return fmt::format("bits=0x{:08X}", bits);
}

// Joins several lambdas into one visitor, where the member pointer type selects the overload. A
// new field type without a lambda of its own stops the build, because std::visit needs a match for
// each alternative.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

inline std::vector<std::string> OracleLines(const okey::PlayerSaveData& p) {
    using P = okey::PlayerSaveData;
    std::vector<std::string> lines;
    for (const okey::ProfileField& f : okey::ProfileFields()) {
        const std::string n = f.name;
        std::visit(
            Overloaded{
                [&](int P::*m) { lines.push_back(n + "=" + std::to_string(p.*m)); },
                [&](std::int64_t P::*m) { lines.push_back(n + "=" + std::to_string(p.*m)); },
                [&](bool P::*m) { lines.push_back(n + "=" + (p.*m ? "true" : "false")); },
                [&](std::optional<std::string> P::*m) {
                    lines.push_back(n + "=" + (p.*m ? OracleQuote(*(p.*m)) : "null"));
                },
                [&](std::optional<std::vector<bool>> P::*m) {
                    if (!(p.*m)) {
                        lines.push_back(n + "=null");
                        return;
                    }
                    std::string s = "[";
                    // The comma goes in front of each element but the first, so an empty array
                    // prints as [] and stays distinct from the null of an absent one.
                    for (std::size_t i = 0; i < (p.*m)->size(); ++i)
                        s += std::string(i ? "," : "") + ((*(p.*m))[i] ? "true" : "false");
                    lines.push_back(n + "=" + s + "]");
                },
                [&](okey::GameType P::*m) {
                    const int v = static_cast<int>(p.*m);
                    // A value without a name repeats its number: 1 prints as "1 Folding" and 5 as
                    // "5 5".
                    const std::string name = v == 0 ? "Normal" : v == 1 ? "Folding" : std::to_string(v);
                    lines.push_back(n + "=" + std::to_string(v) + " " + name);
                },
                [&](okey::DateTime P::*m) {
                    // Indexed by the numeric value of Kind, so the order here has to follow the
                    // numbering of the enum.
                    const char* kinds[] = {"Unspecified", "Utc", "Local"};
                    lines.push_back(fmt::format("{}=ticks={} kind={}", n, (p.*m).Ticks,
                                                kinds[static_cast<int>((p.*m).Kind)]));
                },
                [&](okey::ProfileField::Vec3Record P::*m) {
                    if (!(p.*m)) {
                        lines.push_back(n + "=null");
                        return;
                    }
                    lines.push_back(n + ".x=" + FloatBits((p.*m)->x));
                    lines.push_back(n + ".y=" + FloatBits((p.*m)->y));
                    lines.push_back(n + ".z=" + FloatBits((p.*m)->z));
                },
            },
            f.field);
    }
    return lines;
}

// The reference program's output, with each float's text dropped in favour of its bits.
inline std::vector<std::string> ParseOracleText(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const auto bits = line.find(" bits=0x");
        const auto eq = line.find('=');
        // "a.x=6.26 bits=0x40C851EC" becomes "a.x=bits=0x40C851EC": the name and its equals sign
        // stay, and the text up to the space before "bits" goes. Lines without bits are kept
        // unchanged.
        if (bits != std::string::npos && eq != std::string::npos && eq < bits)
            line = line.substr(0, eq + 1) + line.substr(bits + 1);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace profiletest
