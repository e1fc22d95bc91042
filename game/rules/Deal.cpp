/*
 * Expands a seed into a full round: DealRandom drives a shuffle of the tile ids, DealRound adjusts
 * the top of that order, and TileOfId turns ids into faces as they are dealt out. Both adjustments
 * are swaps, so the order stays a permutation of the whole set. The number and sequence of random
 * draws are part of the result; changing either gives existing seeds different deals.
 */
#include "game/rules/Deal.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "game/rules/OkeyRule.h"

namespace okey::rules {
namespace {

// Advances x in place, so the constructor's four calls yield four different words. At most one can
// be zero, which keeps the generator out of the all-zero state it could never leave.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be 1 to 63; at 0 the right shift would be by 64, which is undefined.
inline uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

constexpr int kFirstJokerId = 2 * kColors * kHighestNumber;

}  // namespace

DealRandom::DealRandom(uint64_t seed) {
    for (auto& v : s) v = SplitMix(seed);
}

uint64_t DealRandom::Next() {
    // The result and t both use s[1] as it was before the mixing below changes it.
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int DealRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t x = Next();
    __uint128_t m = static_cast<__uint128_t>(x) * span;
    uint64_t low = static_cast<uint64_t>(m);
    // Products with a low half under the threshold are redrawn, since they would favour some
    // results. For span 3 the threshold is 1, so only low == 0 is rejected. The threshold is below
    // span, so the division is skipped otherwise.
    if (low < span) {
        const uint64_t threshold = (0 - span) % span;
        while (low < threshold) {
            x = Next();
            m = static_cast<__uint128_t>(x) * span;
            low = static_cast<uint64_t>(m);
        }
    }
    return static_cast<int>(minInclusive + static_cast<int64_t>(m >> 64));
}

TileFace TileOfId(int id) {
    if (id >= kFirstJokerId) return {TileEColor::Black, TileEType::Joker, 1};
    // Dropping the copy gives twin tiles equal faces: id 70 becomes 18, which is colour 1, number
    // 6, the same as id 18.
    const int inCopy = id % (kColors * kHighestNumber);
    return {static_cast<TileEColor>(inCopy / kHighestNumber), TileEType::Number, inCopy % kHighestNumber + 1};
}

DealtRound DealRound(uint64_t seed, const DealOptions& options) {
    DealtRound deal;
    deal.seed = seed;
    deal.options = options;
    std::vector<int>& order = deal.order;
    order.resize(kTilesInRound);
    std::iota(order.begin(), order.end(), 0);

    DealRandom random(seed);
    const int n = static_cast<int>(order.size());
    for (int i = 0; i + 1 < n; ++i)
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(random.Range(i + 1, n))]);

    if (TileOfId(order[0]).IsJoker()) {
        // With two jokers in the set, at most one of these positions holds the other, so a number
        // tile is found.
        for (size_t i = 1; i <= 2; ++i) {
            if (!TileOfId(order[i]).IsJoker()) {
                std::swap(order[0], order[i]);
                break;
            }
        }
    }
    deal.indicator = TileOfId(order[0]);

    // This must follow the joker swap, because the okey is derived from the final indicator.
    if (options.okeyForSeat0) {
        const OkeyRule rule(deal.indicator);
        for (size_t i = 1; i < order.size(); ++i) {
            if (rule.IsOkey(TileOfId(order[i]))) {
                std::swap(order[1], order[i]);
                break;
            }
        }
    }

    // Whatever the configuration asks, the indicator and the extra tile must still be served.
    const int perSeat = std::clamp(options.tilesPerSeat, 0, (kTilesInRound - 2) / 4);
    // Index 0 is the indicator. At 21 each the seats take 1 to 84, the extra tile is 85 and 20
    // remain; at the cap of 26 the extra is 105 and the stock is empty.
    size_t next = 1;
    for (auto& rack : deal.racks)
        for (int k = 0; k < perSeat; ++k) rack.push_back(TileOfId(order[next++]));
    const int starter = std::clamp(options.startingSeat, 0, 3);
    deal.racks[static_cast<size_t>(starter)].push_back(TileOfId(order[next++]));
    for (; next < order.size(); ++next) deal.stock.push_back(TileOfId(order[next]));
    return deal;
}

}  // namespace okey::rules
