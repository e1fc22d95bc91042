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

// Outs are looked for only when the rack's runs and groups come this close to the threshold (one
// tile rarely brings more), among this many of the cheapest tiles, and no dearer than this above the
// cheapest one (a set tile worth its points, or a tile the next seat wants, stays).
constexpr int kOutsReach = 40;
constexpr int kOutsCandidates = 6;
constexpr float kOutsCostMargin = 60.0f;
// Step limit of each search for an out (a search cut short misses that out): with it the discard
// stays well under 2 ms at p99.
constexpr long kOutsNodeLimit = 1000;
// Steps all the searches of one discard choice share: a rack with many outs under a high threshold
// would otherwise search for milliseconds.
constexpr long kOutsBudget = 50000;

// Whether the rack reaches the threshold, by a search within what is left of the budget.
bool ReachesWithin(const std::vector<RackTile>& rack, int threshold, std::array<std::int8_t, kFaces>& uses,
                   long& budget) {
    const long limit = std::min(kOutsNodeLimit, budget);
    if (limit <= 0) return false;
    long used = 0;
    const bool reaches = ReachesSerial(rack, threshold, limit, &uses, &used);
    budget -= used;
    return reaches;
}

// The most a run or group holding a tile of face f could be worth, from the rack's tiles (`held`
// faces) and okeys: a drawn tile raises the rack's best value by at most that much (the other sets
// of the new arrangement are sets of the rack without it).
int BestSetWith(const std::array<int, kFaces>& held, int okeys, int f) {
    const TileEColor color = FaceColor(f);
    const int n = FaceNumber(f);
    int colours = 1;
    for (int oc = 0; oc < rules::kColors; ++oc)
        if (static_cast<TileEColor>(oc) != color &&
            held[static_cast<size_t>(FaceIndex(static_cast<TileEColor>(oc), n))] > 0)
            ++colours;
    int best = colours + okeys >= 3 ? n * std::min(rules::kColors, colours + okeys) : 0;
    // Runs through n: for every start, rise while a tile or an okey is at hand.
    for (int low = n; low >= 1; --low) {
        int okeysUsed = 0;
        int value = 0;
        int size = 0;
        bool broken = false;
        for (int m = low; m <= rules::kHighestNumber; ++m) {
            if (m != n && held[static_cast<size_t>(FaceIndex(color, m))] == 0) {
                if (okeysUsed == okeys) {
                    broken = m <= n;
                    break;
                }
                ++okeysUsed;
            }
            value += m;
            ++size;
            if (m >= n && size >= 3) best = std::max(best, value);
        }
        if (broken) break;
    }
    return best;
}

}  // namespace

Outs FindOuts(const View& view, const std::vector<RackTile>& rack, int rackValue, long& budget) {
    Outs outs;
    std::array<bool, kFaces> near{};
    std::array<int, kFaces> held{};
    int okeys = 0;
    for (const RackTile& t : rack) {
        if (t.okey) {
            ++okeys;
            continue;
        }
        ++held[static_cast<size_t>(t.face)];
        // A drawn tile can join a set only with a tile of its colour within two, or of its number.
        const int c = static_cast<int>(FaceColor(t.face));
        const int n = FaceNumber(t.face);
        for (int m = std::max(1, n - 2); m <= std::min(rules::kHighestNumber, n + 2); ++m)
            near[static_cast<size_t>(FaceIndex(static_cast<TileEColor>(c), m))] = true;
        for (int oc = 0; oc < rules::kColors; ++oc)
            near[static_cast<size_t>(FaceIndex(static_cast<TileEColor>(oc), n))] = true;
    }
    std::vector<RackTile> with = rack;
    with.push_back(RackTile{});
    const int threshold = view.serialThreshold;
    for (int f = 0; f < kFaces; ++f) {
        if (view.unseen[static_cast<size_t>(f)] == 0) continue;
        if (!near[static_cast<size_t>(f)] && okeys < 2) continue;
        if (rackValue + BestSetWith(held, okeys, f) < threshold) continue;
        with.back() = RackTile{f, false, false};
        outs.face[static_cast<size_t>(f)] =
            ReachesWithin(with, threshold, outs.uses[static_cast<size_t>(f)], budget);
    }
    if (view.unseenOkeys > 0) {
        with.back() = RackTile{0, true, false};
        outs.okey = ReachesWithin(with, threshold, outs.uses[kFaces], budget);
    }
    return outs;
}

Outs OutsWithout(const View& view, const std::vector<RackTile>& rack, const Outs& outs, int index,
                 long& budget) {
    Outs kept = outs;
    const int gone = rack[static_cast<size_t>(index)].face;
    int held = 0;
    for (const RackTile& t : rack)
        if (!t.okey && t.face == gone) ++held;
    std::vector<RackTile> with = rack;
    with.erase(with.begin() + index);
    with.push_back(RackTile{});
    const int threshold = view.serialThreshold;
    for (int f = 0; f <= kFaces; ++f) {
        const bool out = f < kFaces ? outs.face[static_cast<size_t>(f)] : outs.okey;
        if (!out) continue;
        // The copies of the face the out's rack held (the drawn tile may be one more).
        const int copies = held + (f == gone ? 1 : 0);
        if (outs.uses[static_cast<size_t>(f)][static_cast<size_t>(gone)] < copies) continue;
        with.back() = f < kFaces ? RackTile{f, false, false} : RackTile{0, true, false};
        const bool still = ReachesWithin(with, threshold, kept.uses[static_cast<size_t>(f)], budget);
        if (f < kFaces)
            kept.face[static_cast<size_t>(f)] = still;
        else
            kept.okey = still;
    }
    return kept;
}

int OutsWeight(const View& view, const Outs& outs) {
    int weight = outs.okey ? view.unseenOkeys : 0;
    for (int f = 0; f < kFaces; ++f)
        if (outs.face[static_cast<size_t>(f)]) weight += view.unseen[static_cast<size_t>(f)];
    return weight;
}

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

int OpeningDiscard(const View& view, const SerialSummary& serial) {
    const int count = static_cast<int>(view.rack.size());
    if (count == 0) return -1;
    std::array<int, kFaces> held{};
    for (const RackTile& t : view.rack)
        if (!t.okey) ++held[static_cast<size_t>(t.face)];
    int singles = 0;
    for (const int h : held) singles += h % 2;
    const int pairs = PairCount(view.rack);
    const float pairHedge = kPairOpeningWorth * (PairOpenChance(view, pairs, singles) -
                                                 PairOpenChance(view, pairs - 1, singles + 1));
    std::vector<float> costs(static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        const RackTile& t = view.rack[static_cast<size_t>(i)];
        if (t.okey) continue;
        const float cost = Keep(view, Plan::Serial, serial, i) + Danger(view, i);
        costs[static_cast<size_t>(i)] = held[static_cast<size_t>(t.face)] == 2 ? cost + pairHedge : cost;
    }
    const int cheapest = CheapestDiscard(view, [&](int i) { return costs[static_cast<size_t>(i)]; });
    if (serial.value + kOutsReach < view.serialThreshold || serial.value >= view.serialThreshold ||
        view.rack[static_cast<size_t>(cheapest)].okey)
        return cheapest;
    long budget = kOutsBudget;
    const Outs all = FindOuts(view, view.rack, serial.value, budget);
    if (OutsWeight(view, all) == 0) return cheapest;

    // The cheapest tiles, one per face, cheapest first.
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        if (!view.rack[static_cast<size_t>(i)].okey) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const float ca = costs[static_cast<size_t>(a)];
        const float cb = costs[static_cast<size_t>(b)];
        if (ca != cb) return ca < cb;
        return FaceNumber(view.rack[static_cast<size_t>(a)].face) >
               FaceNumber(view.rack[static_cast<size_t>(b)].face);
    });
    std::array<bool, kFaces> tried{};
    int best = cheapest;
    int bestWeight = -1;
    int candidates = 0;
    const float limit = costs[static_cast<size_t>(cheapest)] + kOutsCostMargin;
    for (const int i : order) {
        if (candidates >= kOutsCandidates || costs[static_cast<size_t>(i)] > limit || budget <= 0) break;
        const int face = view.rack[static_cast<size_t>(i)].face;
        if (tried[static_cast<size_t>(face)]) continue;
        tried[static_cast<size_t>(face)] = true;
        ++candidates;
        const int weight = OutsWeight(view, OutsWithout(view, view.rack, all, i, budget));
        // The cheapest first: a dearer tile goes only for more outs.
        if (weight > bestWeight) {
            best = i;
            bestWeight = weight;
        }
    }
    return best;
}

bool PairsOpenBetter(const View& view, const SerialSummary& serial) {
    if (PairCount(view.rack) < view.pairThreshold) return false;
    if (view.stockCount <= kLateStock) return true;
    return serial.value * 10 < view.serialThreshold * 7;
}

}  // namespace okey::hard
