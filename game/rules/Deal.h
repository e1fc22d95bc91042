#pragma once
// A round's deal as a pure function of one 64-bit shuffle seed: the stock order, the face-up
// indicator, each seat's tiles and the stock left for play. The table lays out exactly this, so a
// deal can be recomputed (and checked) from its seed alone, with no scene and no engine.
#include <array>
#include <cstdint>
#include <vector>

#include "game/rules/TileFace.h"

namespace okey::rules {

// The deal's own generator: xoshiro256** seeded through splitmix64, with an unbiased
// multiply-shift range. The same kind as the engine's shared generator, written again here so the
// rules need no engine.
class DealRandom {
  public:
    explicit DealRandom(uint64_t seed);
    uint64_t Next();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);

  private:
    std::array<uint64_t, 4> s{};
};

// What, besides the seed, shapes a deal; all of it is known before the deal.
struct DealOptions {
    int startingSeat = 0;       // 0-3: the seat given the extra tile (it holds 22 by default)
    bool okeyForSeat0 = false;  // an okey is moved to the top after the indicator, so seat 0 gets it
    int tilesPerSeat = 21;      // tiles dealt to every seat before the starting seat's extra one

    bool operator==(const DealOptions&) const = default;
};

// A tile's place in the set as made, before any shuffle: copy k, colour c, number n lies at
// 52k + 13c + (n - 1); 104 and 105 are the jokers.
TileFace TileOfId(int id);

struct DealtRound {
    uint64_t seed = 0;
    DealOptions options;
    // Every tile id in stock order after the deal's fixes (index 0 is drawn first): the indicator,
    // then seat 0's tiles, seat 1's, ..., the starting seat's extra tile, then the stock.
    std::vector<int> order;
    TileFace indicator;
    // Each seat's tiles in the order they were dealt.
    std::array<std::vector<TileFace>, 4> racks;
    // The stock left for play, the next tile drawn first.
    std::vector<TileFace> stock;
};

// The deal of `seed`: the 106 tiles shuffled by a single-cycle shuffle (for i = 0..104 swap i with
// a partner drawn from i+1..105); a joker on top swapped with the first number tile among
// positions 1 and 2 (the indicator is never a joker); with okeyForSeat0 the first okey below the
// indicator swapped to the top of the rest; then tilesPerSeat tiles to seats 0, 1, 2, 3 in turn and
// one more to the starting seat. A tilesPerSeat the stock cannot serve is cut to what it can.
DealtRound DealRound(uint64_t seed, const DealOptions& options);

}  // namespace okey::rules
