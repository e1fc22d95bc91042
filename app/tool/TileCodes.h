#pragma once
// Tile codes of the command line: a colour letter and a number (K Black, B Blue, R Red, Y Yellow:
// "R5", "K13"), or "J" for a joker. Read case-insensitively, written in upper case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/TileFace.h"

namespace tool {

struct TileCode {
    okey::TileEType type = okey::TileEType::Number;
    okey::TileEColor color = okey::TileEColor::Black;
    int number = 1;  // 1-13; unused for a joker

    bool IsJoker() const { return type == okey::TileEType::Joker; }
    // The tile's identity for the rules (a joker's number as 1).
    okey::rules::TileFace Face() const { return {color, type, IsJoker() ? 1 : number}; }
};

// The tile a code names, or nothing when the code is malformed.
std::optional<TileCode> ParseTileCode(std::string_view text);

// "R5", "K13", "J".
std::string FormatTileCode(const TileCode& code);
std::string FormatFace(int number, okey::TileEColor color);

// Checks that the tiles could all come from one set of 106: at most two copies of each numbered
// tile and at most two jokers. Returns an empty string when they could, else what is wrong.
std::string CheckCopyCounts(const std::vector<TileCode>& tiles);

}  // namespace tool
