#include "game/players/HardPlanner.h"

#include <algorithm>

#include "game/players/HardEndgame.h"
#include "game/players/HardOpening.h"

namespace okey::hard {

namespace {

using rules::OpenState;

std::array<int, kFaces> FaceCounts(const std::vector<RackTile>& rack) {
    std::array<int, kFaces> counts{};
    for (const RackTile& t : rack)
        if (!t.okey) ++counts[static_cast<size_t>(t.face)];
    return counts;
}

int OkeyCount(const std::vector<RackTile>& rack) {
    return static_cast<int>(
        std::count_if(rack.begin(), rack.end(), [](const RackTile& t) { return t.okey; }));
}

int Unseen(const View& view, TileEColor color, int number) {
    if (number < 1 || number > rules::kHighestNumber) return 0;
    return view.unseen[static_cast<size_t>(FaceIndex(color, number))];
}

int Held(const std::array<int, kFaces>& counts, TileEColor color, int number) {
    if (number < 1 || number > rules::kHighestNumber) return 0;
    return counts[static_cast<size_t>(FaceIndex(color, number))];
}

// How much a partial set is worth holding on to, by how many tiles could still complete it.
float Chance(int completions) {
    if (completions <= 0) return 0.1f;
    return 0.4f + 0.3f * static_cast<float>(std::min(completions, 4));
}

// What a leftover tile could still become in runs and groups with the rest of the rack.
// Before opening a partial set counts by the points it would bring to the threshold; afterwards
// every set empties the rack alike.
float Worth(const View& view, int points) {
    if (view.opened != OpenState::NotOpen) return 1.0f;
    return 0.25f + static_cast<float>(points) / 12.0f;
}

float SerialPotential(const View& view, const std::array<int, kFaces>& counts, const RackTile& tile) {
    const TileEColor c = FaceColor(tile.face);
    const int n = FaceNumber(tile.face);
    const int okeys = view.unseenOkeys;
    float score = 0.0f;
    // Runs: a neighbour one away needs the tile beyond either end; one two away needs the middle.
    for (const int d : {-2, -1, 1, 2}) {
        const int m = n + d;
        if (Held(counts, c, m) == 0) continue;
        int completions = okeys;
        if (d == 1 || d == -1) {
            const int low = std::min(n, m) - 1;
            const int high = std::max(n, m) + 1;
            completions += Unseen(view, c, low) + Unseen(view, c, high);
            score += 6.0f * Chance(completions) * Worth(view, 3 * (n + m) / 2);
        } else {
            completions += Unseen(view, c, n + d / 2);
            score += 4.0f * Chance(completions) * Worth(view, 3 * (n + d / 2));
        }
    }
    // Groups: another colour of the same number needs one of the two colours still missing.
    for (int oc = 0; oc < rules::kColors; ++oc) {
        const auto other = static_cast<TileEColor>(oc);
        if (other == c || Held(counts, other, n) == 0) continue;
        int completions = okeys;
        for (int mc = 0; mc < rules::kColors; ++mc) {
            const auto missing = static_cast<TileEColor>(mc);
            if (missing != c && missing != other && Held(counts, missing, n) == 0)
                completions += Unseen(view, missing, n);
        }
        score += 5.0f * Chance(completions) * Worth(view, 3 * n);
    }
    return score;
}

}  // namespace

SerialSummary ArrangeSerial(const std::vector<RackTile>& rack, int floor, long nodeLimit) {
    const SerialPlan plan = BestSerialSets(rack, nodeLimit, floor);
    SerialSummary summary;
    summary.value = plan.value;
    summary.inSet.assign(rack.size(), false);
    summary.setValue.assign(rack.size(), 0);
    for (size_t s = 0; s < plan.sets.size(); ++s)
        for (const int index : plan.sets[s]) {
            summary.inSet[static_cast<size_t>(index)] = true;
            summary.setValue[static_cast<size_t>(index)] = plan.values[s];
        }
    // Okeys count as kept, placed or not.
    for (size_t i = 0; i < rack.size(); ++i)
        if (rack[i].okey) summary.inSet[i] = true;
    return summary;
}

int PairCount(const std::vector<RackTile>& rack) {
    const std::array<int, kFaces> counts = FaceCounts(rack);
    int pairs = 0;
    int singles = 0;
    for (const int c : counts) {
        pairs += c / 2;
        singles += c % 2;
    }
    // An okey pairs a single; two okeys never make a pair (the game's own pair rule).
    return pairs + std::min(OkeyCount(rack), singles);
}

Plan ChoosePlan(const View& view, const SerialSummary& serial) {
    if (view.opened == OpenState::OpenByDoubles) return Plan::Pairs;
    if (view.opened == OpenState::OpenBySerials) return Plan::Serial;
    if (serial.value >= view.serialThreshold) return Plan::Serial;
    const int pairs = PairCount(view.rack);
    if (pairs > view.pairThreshold) return Plan::Pairs;
    if (pairs == view.pairThreshold && serial.value * 10 < view.serialThreshold * 7) return Plan::Pairs;
    // Late in the round a pair opening (the rack then counts double) beats the 202 of not opening.
    if (view.stockCount <= kLateStock && pairs >= view.pairThreshold - 1 &&
        serial.value * 10 < view.serialThreshold * 8)
        return Plan::Pairs;
    return Plan::Serial;
}

namespace {

// What the rack's runs and groups lose without the tile at index.
constexpr long kLossNodeLimit = 3000;
int LossWithout(const View& view, const SerialSummary& serial, int index) {
    std::vector<RackTile> without = view.rack;
    without.erase(without.begin() + index);
    // The other sets stay whole without it: the search need only look for more than they hold.
    const int floor = index < static_cast<int>(serial.setValue.size())
                          ? serial.value - serial.setValue[static_cast<size_t>(index)]
                          : 0;
    // One such search per set tile: each gets a short step limit (an unfinished search keeps the
    // best it found, so a tile may look a little more needed than it is).
    return serial.value - ArrangeSerial(without, floor, kLossNodeLimit).value;
}

}  // namespace

float Keep(const View& view, Plan plan, const SerialSummary& serial, int index) {
    const RackTile& tile = view.rack[static_cast<size_t>(index)];
    if (tile.okey) return 1000.0f;
    const std::array<int, kFaces> counts = FaceCounts(view.rack);
    const int n = FaceNumber(tile.face);
    const bool opened = view.opened != OpenState::NotOpen;
    if (plan == Plan::Pairs) {
        if (counts[static_cast<size_t>(tile.face)] >= 2) return 300.0f;
        if (opened) return PairLeftoverKeep(view, tile);
        const float copy = 10.0f * static_cast<float>(view.unseen[static_cast<size_t>(tile.face)]);
        const float value = opened ? -0.2f * static_cast<float>(n) : 0.0f;
        return copy + 0.3f * SerialPotential(view, counts, tile) + value;
    }
    if (serial.inSet[static_cast<size_t>(index)]) {
        // Before opening a set tile is worth what the arrangement loses without it: a low run may
        // be given up for points elsewhere.
        if (!opened) return 40.0f + 3.0f * static_cast<float>(LossWithout(view, serial, index));
        return 200.0f + static_cast<float>(n);
    }
    const float duplicate = counts[static_cast<size_t>(tile.face)] >= 2 ? 1.0f : 0.0f;
    if (opened) return OpenedLeftoverKeep(view, tile, SerialPotential(view, counts, tile)) + duplicate;
    // Before opening high numbers carry the rack to the threshold.
    return SerialPotential(view, counts, tile) + 0.08f * static_cast<float>(n) + duplicate;
}

float Danger(const View& view, int index) {
    const RackTile& tile = view.rack[static_cast<size_t>(index)];
    if (tile.okey) return 0.0f;
    float danger = 0.0f;
    // A tile that fits the table costs a penalty when thrown away, and the next seat may lay it.
    if (tile.fitsTable || view.fitsTable[static_cast<size_t>(tile.face)]) danger += 500.0f;
    danger += 8.0f * view.nextWants[static_cast<size_t>(tile.face)];
    return danger;
}

bool WantDiscard(const View& view, const RackTile& offered) {
    if (offered.okey) return true;
    const bool opened = view.opened != OpenState::NotOpen;
    if (opened && (offered.fitsTable || view.fitsTable[static_cast<size_t>(offered.face)])) return true;
    const SerialSummary now = ArrangeSerial(view.rack);
    const Plan plan = ChoosePlan(view, now);
    std::vector<RackTile> with = view.rack;
    with.push_back(offered);
    if (plan == Plan::Pairs) {
        // Before opening a tile that brings the runs and groups to the threshold opens either way.
        if (!opened && ArrangeSerial(with, now.value).value >= view.serialThreshold) return true;
        const std::array<int, kFaces> counts = FaceCounts(view.rack);
        if (counts[static_cast<size_t>(offered.face)] % 2 == 0) return false;
        // Before opening a kept discard must open this turn.
        return opened || PairCount(with) >= view.pairThreshold;
    }
    // A tile more never lowers the best value: the search starts from the rack's own.
    const SerialSummary after = ArrangeSerial(with, now.value);
    if (!opened && after.value < view.serialThreshold && PairCount(with) > PairCount(view.rack)) {
        // The tile that makes the pairs for an opening, when pairs are the better way out.
        View withTile = view;
        withTile.rack = with;
        if (PairsOpenBetter(withTile, after)) return true;
    }
    if (!after.inSet.back() || after.value <= now.value) return opened && TakeForLater(view, offered);
    // Before opening only a discard that (by this estimate) brings the rack to the threshold.
    return opened || after.value * 100 >= view.serialThreshold * 90;
}

int ChooseDiscard(const View& view) {
    const int count = static_cast<int>(view.rack.size());
    if (count == 0) return -1;
    const SerialSummary serial = ArrangeSerial(view.rack);
    const Plan plan = ChoosePlan(view, serial);
    if (view.opened == OpenState::NotOpen && plan == Plan::Serial) return OpeningDiscard(view, serial);
    return CheapestDiscard(view, [&](int i) { return Keep(view, plan, serial, i) + Danger(view, i); });
}

std::vector<int> RankDiscards(const View& view, int count) {
    if (view.rack.empty() || count <= 0) return {};
    const SerialSummary serial = ArrangeSerial(view.rack);
    const Plan plan = ChoosePlan(view, serial);
    const std::function<float(int)> cost =
        view.opened == OpenState::NotOpen && plan == Plan::Serial
            ? OpeningDiscardCost(view, serial)
            : std::function<float(int)>([&](int i) { return Keep(view, plan, serial, i) + Danger(view, i); });
    struct Ranked {
        int index;
        float cost;
        int number;
    };
    std::vector<Ranked> ranked;
    for (int i = 0; i < static_cast<int>(view.rack.size()); ++i) {
        const RackTile& t = view.rack[static_cast<size_t>(i)];
        if (!t.okey) ranked.push_back({i, cost(i), FaceNumber(t.face)});
    }
    // CheapestDiscard's order: the lowest cost, then the higher number, then the first index.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.cost != b.cost ? a.cost < b.cost : a.number > b.number;
    });
    std::vector<int> order;
    std::array<bool, kFaces> face{};
    for (const Ranked& r : ranked) {
        const auto f = static_cast<size_t>(view.rack[static_cast<size_t>(r.index)].face);
        if (face[f]) continue;
        face[f] = true;
        order.push_back(r.index);
        if (static_cast<int>(order.size()) >= count) break;
    }
    return order;
}

int CheapestDiscard(const View& view, const std::function<float(int)>& cost) {
    int best = -1;
    float bestCost = 0.0f;
    for (int i = 0; i < static_cast<int>(view.rack.size()); ++i) {
        const RackTile& t = view.rack[static_cast<size_t>(i)];
        // An okey goes only when nothing else is left.
        if (t.okey) continue;
        const float c = cost(i);
        const bool better =
            best < 0 || c < bestCost ||
            (c == bestCost && FaceNumber(t.face) > FaceNumber(view.rack[static_cast<size_t>(best)].face));
        if (better) {
            best = i;
            bestCost = c;
        }
    }
    return best >= 0 ? best : 0;
}

}  // namespace okey::hard
