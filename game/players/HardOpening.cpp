// The hard player's choices before opening.
//
// A seat that never opens scores 202; one that opens by pairs scores about 85 (its rack counts
// double), one that opens by runs and groups about 20. While the seat plays for runs and groups,
// its pairs are the way out when the runs fall short late in the round, so a discard that breaks
// a pair is weighed by how much it lowers the chance of a pair opening.
#include "game/players/HardOpening.h"

#include <algorithm>
#include <array>

namespace okey::hard {

namespace {

// What a sure opening by pairs is worth in the units of Keep (points of runs and groups before
// opening): it saves about 117 points of the round's score against not opening, and a point of
// runs and groups towards the threshold is worth about three. Tuned on seeded solitaire deals.
constexpr float kPairOpeningWorth = 40.0f;

// The chance of at least `needed` successes in `tries` tries that each succeed with chance p.
float AtLeast(int needed, int tries, float p) {
    if (needed <= 0) return 1.0f;
    if (needed > tries || p <= 0.0f) return 0.0f;
    if (p >= 1.0f) return 1.0f;
    float term = 1.0f;  // P(exactly k successes), from k = 0
    for (int k = 0; k < tries; ++k) term *= 1.0f - p;
    float below = 0.0f;
    for (int k = 0; k < needed; ++k) {
        below += term;
        term *= static_cast<float>(tries - k) / static_cast<float>(k + 1) * p / (1.0f - p);
    }
    return std::clamp(1.0f - below, 0.0f, 1.0f);
}

}  // namespace

float DrawsLeft(const View& view) {
    return std::max(1.0f, static_cast<float>(view.stockCount) / 4.0f);
}

float PairOpenChance(const View& view, int pairs, int singles) {
    int pool = view.unseenOkeys;
    for (const std::int8_t u : view.unseen) pool += u;
    if (pool <= 0) return pairs >= view.pairThreshold ? 1.0f : 0.0f;
    // About one unseen copy of each single is left to draw.
    const float p = std::min(
        1.0f, static_cast<float>(std::max(0, singles) + view.unseenOkeys) / static_cast<float>(pool));
    const int draws = static_cast<int>(DrawsLeft(view) + 0.5f);
    return AtLeast(view.pairThreshold - pairs, draws, p);
}

std::function<float(int)> OpeningDiscardCost(const View& view, const SerialSummary& serial) {
    std::array<int, kFaces> held{};
    for (const RackTile& t : view.rack)
        if (!t.okey) ++held[static_cast<size_t>(t.face)];
    int singles = 0;
    for (const int h : held) singles += h % 2;
    const int pairs = PairCount(view.rack);
    const float pairHedge = kPairOpeningWorth * (PairOpenChance(view, pairs, singles) -
                                                 PairOpenChance(view, pairs - 1, singles + 1));
    return [&view, &serial, held, pairHedge](int i) {
        const RackTile& t = view.rack[static_cast<size_t>(i)];
        const float cost = Keep(view, Plan::Serial, serial, i) + Danger(view, i);
        return held[static_cast<size_t>(t.face)] == 2 ? cost + pairHedge : cost;
    };
}

int OpeningDiscard(const View& view, const SerialSummary& serial) {
    if (view.rack.empty()) return -1;
    return CheapestDiscard(view, OpeningDiscardCost(view, serial));
}

bool PairsOpenBetter(const View& view, const SerialSummary& serial) {
    if (PairCount(view.rack) < view.pairThreshold) return false;
    if (view.stockCount <= kLateStock) return true;
    return serial.value * 10 < view.serialThreshold * 7;
}

}  // namespace okey::hard
