/*
 * Turns command-line text into tile codes and back, and checks that a group of tiles respects the
 * copy limits. Parsing and formatting share one letter table, so a parsed code formats back to the
 * same tile in upper case. Malformed text yields nullopt, leaving the error message to the caller.
 */
#include "app/tool/TileCodes.h"

#include <array>
#include <cctype>

namespace tool {

namespace {
// The index is the TileEColor value, so the order must follow that enum.
constexpr std::array<char, 4> kColorLetters = {'K', 'B', 'R', 'Y'};
}

std::optional<TileCode> ParseTileCode(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // The unsigned char cast matters: toupper is undefined for negative char values.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    TileCode code;
    if (letter == 'J') {
        if (text.size() != 1) return std::nullopt;
        code.type = okey::TileEType::Joker;
        return code;
    }
    int color = -1;
    for (int c = 0; c < 4; ++c)
        if (kColorLetters[c] == letter) color = c;
    if (color < 0) return std::nullopt;

    const std::string_view digits = text.substr(1);
    // Refusing a leading zero rejects "R0" and "R05".
    if (digits.empty() || digits.size() > 2 || digits[0] == '0') return std::nullopt;
    int number = 0;
    for (char d : digits) {
        if (d < '0' || d > '9') return std::nullopt;
        number = number * 10 + (d - '0');
    }
    if (number < 1 || number > 13) return std::nullopt;
    code.color = static_cast<okey::TileEColor>(color);
    code.number = number;
    return code;
}

std::string FormatFace(int number, okey::TileEColor color) {
    const int c = static_cast<int>(color);
    std::string text(1, c >= 0 && c < 4 ? kColorLetters[c] : '?');
    text += std::to_string(number);
    return text;
}

std::string FormatTileCode(const TileCode& code) {
    if (code.IsJoker()) return "J";
    return FormatFace(code.number, code.color);
}

std::string CheckCopyCounts(const std::vector<TileCode>& tiles) {
    std::array<int, 4 * 13> copies{};
    int jokers = 0;
    for (const TileCode& tile : tiles) {
        if (tile.IsJoker()) {
            if (++jokers > 2) return "more than two jokers";
            continue;
        }
        // Each colour owns 13 slots: colour index 2, number 5 lands in 2 * 13 + 5 - 1 = 30.
        // Numbers outside 1-13 would hit another tile's slot or leave the array.
        if (++copies[static_cast<int>(tile.color) * 13 + tile.number - 1] > 2)
            return std::string("more than two copies of ").append(FormatTileCode(tile));
    }
    return {};
}

}  // namespace tool
