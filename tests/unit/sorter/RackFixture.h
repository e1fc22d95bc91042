#pragma once
// Racks written as tile codes for the sorter tests, and a readable form of an arrangement.
//
// Codes: a colour letter (K Black, B Blue, R Red, Y Yellow) and a number; "O" is an okey tile and
// "J" a joker. Both read as the round's okey face; only "O" is wild. Each record's tag is its
// position in the code list.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/sorter/Sorter.h"

namespace sortertest {

using okey::Sorter;
using Color = Sorter::EColor;

inline char ColorLetter(Color c) {
    return "KBRY"[static_cast<int>(c)];
}

inline Color ColorOf(char letter) {
    switch (letter) {
        case 'K':
            return Color::Black;
        case 'B':
            return Color::Blue;
        case 'R':
            return Color::Red;
        default:
            return Color::Yellow;
    }
}

inline std::string Face(const Sorter::TileData& r) {
    return std::string(1, ColorLetter(r.Color)).append(std::to_string(r.Number));
}

class Rack {
  public:
    // `okeyFace` is a code such as "Y13": the face both okeys and jokers read as.
    Rack(const std::string& codes, const std::string& okeyFace = "Y13") {
        const Color okeyColor = ColorOf(okeyFace[0]);
        const int okeyNumber = std::stoi(okeyFace.substr(1));
        std::istringstream in(codes);
        std::string code;
        while (in >> code) {
            const int tag = static_cast<int>(records_.size());
            if (code == "O" || code == "J") {
                records_.emplace_back(nullptr, okeyNumber, okeyColor, code == "O", tag);
                jokers_.push_back(code == "J");
            } else {
                records_.emplace_back(nullptr, std::stoi(code.substr(1)), ColorOf(code[0]), false, tag);
                jokers_.push_back(false);
            }
        }
        for (auto& r : records_) list_.push_back(&r);
    }
    Rack(const Rack&) = delete;
    Rack& operator=(const Rack&) = delete;

    const Sorter::TileList& list() const { return list_; }
    std::vector<Sorter::TileData>& records() { return records_; }
    bool isJoker(const Sorter::TileData& r) const { return jokers_[static_cast<std::size_t>(r.tag)]; }

    // A record as it reads: "J" for a joker, an okey as its current face with "*", else its face.
    std::string describe(const Sorter::TileData& r) const {
        if (isJoker(r)) return "J";
        return Face(r) + (r.isOkey ? "*" : "");
    }

    // "[R5 R6 R7] [K9 B9 R9*] | B2 K4 = 45": sets in order, then the leftovers, then the value.
    std::string describe(const Sorter::SortResult& result) const {
        std::string text;
        for (const auto& set : result.sets) {
            text += "[";
            for (std::size_t i = 0; i < set.size(); ++i) text.append(i ? " " : "").append(describe(*set[i]));
            text += "] ";
        }
        text += "|";
        for (const auto* r : result.remains) text.append(" ").append(describe(*r));
        return text.append(" = ").append(std::to_string(result.valueOfSetsWithKnownOkey()));
    }

  private:
    std::vector<Sorter::TileData> records_;
    std::vector<bool> jokers_;
    Sorter::TileList list_;
};

}  // namespace sortertest
