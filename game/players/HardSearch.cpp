// The exhaustive search for the rack's best runs and groups (see HardPlanner.h).
//
// The rack is read as counts per face plus a number of okeys. The search always takes the first
// face still held (colour by colour, low numbers first) and decides what becomes of one copy of
// it: it starts a run (the lowest real tile of that run; okeys may stand below it), it is the
// first colour of a group, or it is left over. Because every earlier face is used up, a run can
// only rise from it and a group can only take later colours, so each arrangement is reached once.
// A real tile is always preferred to an okey for a face it holds (the okey kept can do anything
// the tile could). The bound is the value so far plus every remaining tile and okey at its best.
#include <algorithm>
#include <array>

#include "game/players/HardPlanner.h"

namespace okey::hard {

namespace {

constexpr int kOkeyEntry = -1;
constexpr int kMaxOkeyValue = rules::kHighestNumber;
// Value weighs far more than the tile count in the objective.
constexpr int kTileWeight = 1;
constexpr int kValueWeight = 64;

struct FaceSet {
    // Faces in lying order; kOkeyEntry for an okey.
    std::array<int, rules::kHighestNumber> entries{};
    int size = 0;
    int value = 0;
};

class Search {
  public:
    Search(const std::array<std::int8_t, kFaces>& counts, int okeys, long nodeLimit, int floor)
        : count(counts), okeysLeft(okeys), limit(nodeLimit) {
        if (floor > 0) {
            bestValue = floor;
            bestKey = floor * kValueWeight - 1;
        }
        for (int f = 0; f < kFaces; ++f) {
            remainingValue += count[static_cast<size_t>(f)] * FaceNumber(f);
            remainingTiles += count[static_cast<size_t>(f)];
        }
    }

    void Run() { Step(0); }

    const std::vector<FaceSet>& Best() const { return best; }
    int BestValue() const { return bestValue; }
    bool Complete() const { return !stopped; }

  private:
    int Key(int value, int tiles) const { return value * kValueWeight + tiles * kTileWeight; }

    void Step(int from) {
        if (stopped) return;
        if (++nodes > limit) {
            stopped = true;
            return;
        }
        const int key = Key(currentValue, currentTiles);
        if (key > bestKey) {
            bestKey = key;
            bestValue = currentValue;
            best = current;
        }
        int f = from;
        while (f < kFaces && count[static_cast<size_t>(f)] == 0) ++f;
        if (f == kFaces) return;
        const int bound = Key(currentValue + remainingValue + okeysLeft * kMaxOkeyValue,
                              currentTiles + remainingTiles + okeysLeft);
        if (bound <= bestKey) return;

        Runs(f);
        Groups(f);
        // Left over.
        Take(f);
        Step(f);
        Give(f);
    }

    void Take(int f) {
        --count[static_cast<size_t>(f)];
        remainingValue -= FaceNumber(f);
        --remainingTiles;
    }
    void Give(int f) {
        ++count[static_cast<size_t>(f)];
        remainingValue += FaceNumber(f);
        ++remainingTiles;
    }

    void Lay(const FaceSet& set) {
        current.push_back(set);
        currentValue += set.value;
        currentTiles += set.size;
    }
    void Unlay(const FaceSet& set) {
        current.pop_back();
        currentValue -= set.value;
        currentTiles -= set.size;
    }

    // Runs whose lowest real tile is f: start s at or below f's number (okeys below it), then rise
    // while a real tile or an okey is at hand.
    void Runs(int f) {
        const TileEColor color = FaceColor(f);
        const int n = FaceNumber(f);
        for (int below = 0; below <= okeysLeft && n - below >= 1; ++below) {
            const int start = n - below;
            FaceSet set;
            int okeysUsed = 0;
            std::array<int, rules::kHighestNumber> taken{};  // faces taken for this run
            int takenCount = 0;
            for (int k = 0; k < below; ++k) {
                set.entries[static_cast<size_t>(set.size++)] = kOkeyEntry;
                set.value += start + k;
                ++okeysUsed;
            }
            for (int number = n; number <= rules::kHighestNumber; ++number) {
                const int face = FaceIndex(color, number);
                if (count[static_cast<size_t>(face)] > 0) {
                    Take(face);
                    taken[static_cast<size_t>(takenCount++)] = face;
                    set.entries[static_cast<size_t>(set.size++)] = face;
                } else if (okeysUsed < okeysLeft) {
                    ++okeysUsed;
                    set.entries[static_cast<size_t>(set.size++)] = kOkeyEntry;
                } else {
                    break;
                }
                set.value += number;
                if (set.size >= 3) {
                    okeysLeft -= okeysUsed;
                    Lay(set);
                    Step(f);
                    Unlay(set);
                    okeysLeft += okeysUsed;
                    if (stopped) break;
                }
            }
            for (int k = 0; k < takenCount; ++k) Give(taken[static_cast<size_t>(k)]);
            if (stopped) return;
        }
    }

    // Groups of f's number with f's colour as the lowest real colour: any of the later colours held,
    // filled up to three or four with okeys.
    void Groups(int f) {
        const int c = static_cast<int>(FaceColor(f));
        const int n = FaceNumber(f);
        std::array<int, rules::kColors> later{};
        int laterCount = 0;
        for (int oc = c + 1; oc < rules::kColors; ++oc) {
            const int face = FaceIndex(static_cast<TileEColor>(oc), n);
            if (count[static_cast<size_t>(face)] > 0) later[static_cast<size_t>(laterCount++)] = face;
        }
        // Larger groups first: they reach good arrangements sooner and tighten the bound.
        for (int mask = (1 << laterCount) - 1; mask >= 0; --mask) {
            const int reals = 1 + __builtin_popcount(static_cast<unsigned>(mask));
            for (int okeys = std::min(okeysLeft, 4 - reals); okeys >= 0; --okeys) {
                const int size = reals + okeys;
                if (size < 3 || size > rules::kColors) continue;
                FaceSet set;
                set.entries[static_cast<size_t>(set.size++)] = f;
                Take(f);
                for (int b = 0; b < laterCount; ++b)
                    if (mask & (1 << b)) {
                        Take(later[static_cast<size_t>(b)]);
                        set.entries[static_cast<size_t>(set.size++)] = later[static_cast<size_t>(b)];
                    }
                for (int k = 0; k < okeys; ++k) set.entries[static_cast<size_t>(set.size++)] = kOkeyEntry;
                set.value = n * size;
                okeysLeft -= okeys;
                Lay(set);
                Step(f);
                Unlay(set);
                okeysLeft += okeys;
                Give(f);
                for (int b = 0; b < laterCount; ++b)
                    if (mask & (1 << b)) Give(later[static_cast<size_t>(b)]);
                if (stopped) return;
            }
        }
    }

    std::array<std::int8_t, kFaces> count;
    int okeysLeft;
    long limit;
    long nodes = 0;
    bool stopped = false;
    int remainingValue = 0;
    int remainingTiles = 0;
    std::vector<FaceSet> current;
    int currentValue = 0;
    int currentTiles = 0;
    std::vector<FaceSet> best;
    int bestValue = 0;
    int bestKey = 0;
};

}  // namespace

SerialPlan BestSerialSets(const std::vector<RackTile>& rack, long nodeLimit, int floor) {
    std::array<std::int8_t, kFaces> counts{};
    std::array<std::vector<int>, kFaces> byFace;
    std::vector<int> okeys;
    for (size_t i = 0; i < rack.size(); ++i) {
        const RackTile& t = rack[i];
        if (t.okey) {
            okeys.push_back(static_cast<int>(i));
        } else if (t.face >= 0 && t.face < kFaces) {
            ++counts[static_cast<size_t>(t.face)];
            byFace[static_cast<size_t>(t.face)].push_back(static_cast<int>(i));
        }
    }
    Search search(counts, static_cast<int>(okeys.size()), nodeLimit, floor);
    search.Run();

    SerialPlan plan;
    plan.value = search.BestValue();
    plan.complete = search.Complete();
    for (const FaceSet& set : search.Best()) {
        std::vector<int> indices;
        indices.reserve(static_cast<size_t>(set.size));
        for (int k = 0; k < set.size; ++k) {
            const int entry = set.entries[static_cast<size_t>(k)];
            std::vector<int>& pool = entry == kOkeyEntry ? okeys : byFace[static_cast<size_t>(entry)];
            indices.push_back(pool.back());
            pool.pop_back();
        }
        plan.tiles += set.size;
        plan.sets.push_back(std::move(indices));
        plan.values.push_back(set.value);
    }
    return plan;
}

}  // namespace okey::hard
