#include "game/sorter/Sorter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace okey {

namespace {

using TileData = Sorter::TileData;
using TileList = Sorter::TileList;

int Compare(int lhs, int rhs) {
    return lhs < rhs ? -1 : (lhs > rhs ? 1 : 0);
}
int ColorIndex(Sorter::EColor color) {
    return static_cast<int>(color);
}

// Stable insertion sort: racks hold at most 22 tiles, where this beats anything fancier and needs no
// buffer. Equal records keep their relative order.
template <class T, class Before>
void StableSort(std::vector<T>& items, Before before) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = items[i];
        std::size_t j = i;
        while (j > 0 && before(item, items[j - 1])) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = item;
    }
}

// The comparison is a template argument so that the sort inlines it.
using Comparison = int (*)(const TileData&, const TileData&);

template <Comparison Cmp>
void SortRecords(TileList& records) {
    StableSort(records, [](const TileData* a, const TileData* b) { return Cmp(*a, *b) < 0; });
}

// Sorts indices into `records` by the records they point at.
template <Comparison Cmp>
void SortIndices(std::vector<int>& indices, const TileList& records) {
    StableSort(indices, [&records](int a, int b) { return Cmp(*records[a], *records[b]) < 0; });
}

void Append(std::vector<TileList>& to, std::vector<TileList>&& from) {
    for (auto& set : from) to.push_back(std::move(set));
}

// --- Values without records -------------------------------------------------------------------
//
// Within one runs or groups pass only the faces matter: identical records are merged before chains
// are cut, runs are the maximal stretches of consecutive numbers present in a colour, and groups are
// all colours present at a number. So the value that an arrangement collects can be computed on face
// counts alone, without building any list. The counts are bit-sliced: layer k of a colour has bit n
// set when the colour holds more than k copies of number n, so taking one copy of every face in a
// mask is a handful of bit operations per layer. The okey face search evaluates 52 faces, each with
// eight passes, this way instead of building 52 arrangements.

class FaceCounts {
  public:
    static constexpr int kLayers = 6;  // a rack of the game holds at most five copies of a face here

    // Adds the records that take part (okeys only when `useOkey`). False when a record lies outside
    // the 52 faces or a face gets too many copies; the caller then takes the record-by-record way.
    bool addAll(const TileList& tiles, bool useOkey) {
        for (const TileData* record : tiles) {
            if (record->isOkey && !useOkey) continue;
            if (!add(record->Number, ColorIndex(record->Color))) return false;
        }
        return true;
    }

    bool add(int number, int color) {
        if (number < 1 || number > 13 || color < 0 || color > 3) return false;
        const auto bit = static_cast<std::uint16_t>(1u << number);
        for (int k = 0; k < kLayers; ++k) {
            if ((layer_[k][color] & bit) == 0) {
                layer_[k][color] |= bit;
                if (k >= depth_) depth_ = k + 1;
                return true;
            }
        }
        return false;
    }

    bool full() const { return depth_ >= kLayers; }

    // One pass of runs (stretches of at least `min` consecutive numbers of one colour); takes one
    // copy of every face in them and returns the sum of their numbers.
    int takeRuns(int min) {
        int value = 0;
        for (int c = 0; c < 4; ++c) {
            const std::uint16_t present = layer_[0][c];
            std::uint32_t starts = present;  // bit i: numbers i .. i+min-1 all present
            for (int k = 1; k < min; ++k) starts &= static_cast<std::uint32_t>(present) >> k;
            if (starts == 0) continue;
            std::uint32_t covered = starts;
            for (int k = 1; k < min; ++k) covered |= starts << k;
            const auto run = static_cast<std::uint16_t>(covered & present);
            value += SumOfNumbers(run);
            takeOne(c, run);
        }
        return value;
    }

    // One pass of groups (at least `min` colours at one number).
    int takeGroups(int min) {
        const std::uint16_t a = layer_[0][0], b = layer_[0][1], c = layer_[0][2], d = layer_[0][3];
        std::uint16_t numbers = 0;
        switch (min) {
            case 2:
                numbers = (a & (b | c | d)) | (b & (c | d)) | (c & d);
                break;
            case 3:
                numbers = (a & b & (c | d)) | (c & d & (a | b));
                break;
            case 4:
                numbers = a & b & c & d;
                break;
            default:
                numbers = 0;
                break;  // more than four colours never meet
        }
        if (numbers == 0) return 0;
        int value = 0;
        for (int color = 0; color < 4; ++color) {
            const auto taken = static_cast<std::uint16_t>(layer_[0][color] & numbers);
            value += SumOfNumbers(taken);
            takeOne(color, taken);
        }
        return value;
    }

  private:
    // Sum of the numbers whose bits are set (bits 1-13).
    static int SumOfNumbers(std::uint16_t mask) {
        static constexpr auto kHalves = [] {
            std::array<std::array<std::uint8_t, 128>, 2> sums{};
            for (int m = 0; m < 128; ++m)
                for (int bit = 0; bit < 7; ++bit)
                    if (m & (1 << bit)) {
                        sums[0][m] = static_cast<std::uint8_t>(sums[0][m] + bit);
                        sums[1][m] = static_cast<std::uint8_t>(sums[1][m] + bit + 7);
                    }
            return sums;
        }();
        return kHalves[0][mask & 127] + kHalves[1][(mask >> 7) & 127];
    }

    // Removes one copy of every face of `color` in `mask` (each present at least once).
    void takeOne(int color, std::uint16_t mask) {
        const auto keep = static_cast<std::uint16_t>(~mask);
        for (int k = 0; k + 1 < depth_; ++k)
            layer_[k][color] =
                static_cast<std::uint16_t>((layer_[k][color] & keep) | (layer_[k + 1][color] & mask));
        layer_[depth_ - 1][color] &= keep;
    }

    std::array<std::array<std::uint16_t, 4>, kLayers> layer_{};
    int depth_ = 1;
};

// sortSeq then sortRep: two runs passes, then two groups passes on what is left.
int RunsFirstValue(FaceCounts counts, int min) {
    int value = counts.takeRuns(min);
    value += counts.takeRuns(min);
    value += counts.takeGroups(min);
    value += counts.takeGroups(min);
    return value;
}

int GroupsFirstValue(FaceCounts counts, int min) {
    int value = counts.takeGroups(min);
    value += counts.takeGroups(min);
    value += counts.takeRuns(min);
    value += counts.takeRuns(min);
    return value;
}

}  // namespace

const std::array<int, 13> Sorter::SEQUENTIAL_SET_NORMAL = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
const std::array<int, 13> Sorter::SEQUENTIAL_SET_REVERSE = {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

int Sorter::SortResult::valueOfSetsWithKnownOkey() const {
    int value = 0;
    for (const auto& set : sets)
        for (const TileData* record : set) value += record->Number;
    return value;
}

int Sorter::SortByNumberAscending(const TileData& lhs, const TileData& rhs) {
    return Compare(lhs.Number, rhs.Number);
}

int Sorter::SortByNumberDescending(const TileData& lhs, const TileData& rhs) {
    return Compare(rhs.Number, lhs.Number);
}

int Sorter::SortByColor(const TileData& lhs, const TileData& rhs) {
    return Compare(ColorIndex(lhs.Color), ColorIndex(rhs.Color));
}

int Sorter::SortByNumberDescendingGroupByColor(const TileData& lhs, const TileData& rhs) {
    const int byColor = SortByColor(lhs, rhs);
    return byColor != 0 ? byColor : SortByNumberDescending(lhs, rhs);
}

int Sorter::SortByColorGroupByNumberDescending(const TileData& lhs, const TileData& rhs) {
    const int byNumber = SortByNumberDescending(lhs, rhs);
    return byNumber != 0 ? byNumber : SortByColor(lhs, rhs);
}

Sorter::SortResult Sorter::sortSeqRepBase(const TileList& tiles, int minimumSetSize, int seqOrRep,
                                          bool useOkey) {
    const bool groups = seqOrRep == 1;
    SortResult result(minimumSetSize);

    // The records taking part, as indices into `tiles` (which is `all`, in input order).
    std::vector<int> data;
    data.reserve(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (useOkey || !tiles[i]->isOkey) data.push_back(static_cast<int>(i));
    SortIndices<SortByNumberDescendingGroupByColor>(data, tiles);

    // Of identical neighbours only the last stays.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i + 1 < data.size() && tiles[data[i]]->isEqual(*tiles[data[i + 1]])) continue;
        data[kept++] = data[i];
    }
    data.resize(kept);

    if (groups) SortIndices<SortByColorGroupByNumberDescending>(data, tiles);

    std::vector<char> inSet(tiles.size(), 0);
    if (data.size() >= 2) {
        std::size_t start = 0;
        for (std::size_t i = 1; i <= data.size(); ++i) {
            bool linked = false;
            if (i < data.size()) {
                const TileData& prev = *tiles[data[i - 1]];
                const TileData& cur = *tiles[data[i]];
                linked = groups ? prev.Number == cur.Number
                                : (prev.Color == cur.Color && prev.Number == cur.Number + 1);
            }
            if (linked) continue;
            if (static_cast<int>(i - start) >= minimumSetSize) {
                TileList set;
                set.reserve(i - start);
                if (groups) {
                    for (std::size_t k = start; k < i; ++k) set.push_back(tiles[data[k]]);
                } else {
                    // Chains run downwards; a run lies ascending.
                    for (std::size_t k = i; k > start; --k) set.push_back(tiles[data[k - 1]]);
                }
                for (std::size_t k = start; k < i; ++k) inSet[data[k]] = 1;
                result.sets.push_back(std::move(set));
            }
            start = i;
        }
    }

    result.remains.reserve(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (!inSet[i]) result.remains.push_back(tiles[i]);
    SortRecords<SortByNumberAscending>(result.remains);
    return result;
}

Sorter::SortResult Sorter::sortSeq(const TileList& tiles, int minimumSetSize, bool useOkey) {
    SortResult result = sortSeqRepBase(tiles, minimumSetSize, 0, useOkey);
    SortResult second = sortSeqRepBase(result.remains, minimumSetSize, 0, useOkey);
    Append(result.sets, std::move(second.sets));
    result.remains = std::move(second.remains);
    return result;
}

Sorter::SortResult Sorter::sortRep(const TileList& tiles, int minimumSetSize, bool useOkey) {
    SortResult result = sortSeqRepBase(tiles, minimumSetSize, 1, useOkey);
    SortResult second = sortSeqRepBase(result.remains, minimumSetSize, 1, useOkey);
    Append(result.sets, std::move(second.sets));
    result.remains = std::move(second.remains);
    return result;
}

Sorter::SortResult Sorter::sortSerialBase(const TileList& tiles, int minimumSetSize, bool useOkey) {
    auto runsFirst = [&] {
        SortResult result = sortSeq(tiles, minimumSetSize, useOkey);
        SortResult groups = sortRep(result.remains, minimumSetSize, useOkey);
        Append(result.sets, std::move(groups.sets));
        result.remains = std::move(groups.remains);
        return result;
    };
    auto groupsFirst = [&] {
        SortResult result = sortRep(tiles, minimumSetSize, useOkey);
        SortResult runs = sortSeq(result.remains, minimumSetSize, useOkey);
        Append(result.sets, std::move(runs.sets));
        result.remains = std::move(runs.remains);
        return result;
    };

    // Both orders' values come cheaply from the face counts, so only the winner is built.
    FaceCounts counts;
    if (minimumSetSize >= 2 && counts.addAll(tiles, useOkey)) {
        if (RunsFirstValue(counts, minimumSetSize) < GroupsFirstValue(counts, minimumSetSize))
            return groupsFirst();
        return runsFirst();
    }

    SortResult a = runsFirst();
    SortResult b = groupsFirst();
    if (a.valueOfSetsWithKnownOkey() < b.valueOfSetsWithKnownOkey()) return b;
    return a;
}

bool Sorter::useOkeyForList(TileList& remains, TileList& okeys, int minimumSetSize) {
    if (okeys.empty()) return false;

    // The value of a face is that of sortSerialBase(remains + a probe with that face, okeys taking
    // part). Faces go from 13 down to 1, colours in order; only a strictly better value replaces the
    // best, so ties go to the higher number, then the earlier colour.
    int bestValue = 0;
    int bestNumber = 0;
    EColor bestColor = EColor::Black;
    auto consider = [&](int number, int color, int value) {
        if (value > bestValue) {
            bestValue = value;
            bestNumber = number;
            bestColor = static_cast<EColor>(color);
        }
    };

    FaceCounts counts;
    if (minimumSetSize >= 2 && counts.addAll(remains, true) && !counts.full()) {
        for (int number = 13; number >= 1; --number) {
            for (int color = 0; color < 4; ++color) {
                FaceCounts withProbe = counts;
                withProbe.add(number, color);
                consider(number, color,
                         std::max(RunsFirstValue(withProbe, minimumSetSize),
                                  GroupsFirstValue(withProbe, minimumSetSize)));
            }
        }
    } else {
        TileData probe;
        TileList candidate = remains;
        candidate.push_back(&probe);
        for (int number = 13; number >= 1; --number) {
            for (int color = 0; color < 4; ++color) {
                probe.Number = number;
                probe.Color = static_cast<EColor>(color);
                consider(number, color,
                         sortSerialBase(candidate, minimumSetSize, true).valueOfSetsWithKnownOkey());
            }
        }
    }
    if (bestValue <= 0) return false;

    TileData* okey = okeys.front();
    okeys.erase(okeys.begin());
    okey->Number = bestNumber;
    okey->Color = bestColor;
    remains.push_back(okey);
    return true;
}

bool Sorter::useOkeyForSerialSets(std::vector<TileList>& sets, TileList& okeys) {
    for (TileList& set : sets) {
        if (okeys.empty()) break;
        TileData* okey = okeys.front();
        set.push_back(okey);
        if (!isValidSequentialSet(set) && !isValidRepetitiveSet(set)) {
            set.pop_back();
            set.insert(set.begin(), okey);
            if (!isValidSequentialSet(set) && !isValidRepetitiveSet(set)) {
                set.erase(set.begin());
                continue;
            }
        }
        okeys.erase(okeys.begin());
    }
    return okeys.empty();
}

bool Sorter::isValidSequentialSet(const TileList& set) {
    const int size = static_cast<int>(set.size());
    if (size < 3 || size > 13) return false;

    const TileData* first = nullptr;
    for (const TileData* record : set) {
        if (record->isOkey) continue;
        if (first == nullptr)
            first = record;
        else if (record->Color != first->Color)
            return false;
    }

    auto fitsAt = [&set, size](const std::array<int, 13>& numbers, int start) {
        for (int p = 0; p < size; ++p)
            if (!set[p]->isOkey && set[p]->Number != numbers[start + p]) return false;
        return true;
    };
    for (int start = 0; start <= 13 - size; ++start)
        if (fitsAt(SEQUENTIAL_SET_NORMAL, start) || fitsAt(SEQUENTIAL_SET_REVERSE, start)) return true;
    return false;
}

bool Sorter::isValidRepetitiveSet(const TileList& set) {
    if (set.size() < 3 || set.size() > 4) return false;
    TileList plain;
    plain.reserve(set.size());
    for (TileData* record : set)
        if (!record->isOkey) plain.push_back(record);
    SortRecords<SortByColor>(plain);
    for (std::size_t i = 1; i < plain.size(); ++i)
        if (plain[i]->Color == plain[i - 1]->Color || plain[i]->Number != plain[0]->Number) return false;
    return true;
}

Sorter::SortResult Sorter::sortSerial(const TileList& tiles) {
    constexpr int kMinimumSetSize = 3;
    SortResult result = sortSerialBase(tiles, kMinimumSetSize, false);

    TileList okeys;
    TileList others;
    for (TileData* record : result.remains) (record->isOkey ? okeys : others).push_back(record);
    if (okeys.empty()) return result;

    // Each okey may get a face; the second search already sees the first okey with its face.
    if (useOkeyForList(others, okeys, kMinimumSetSize) && !okeys.empty())
        useOkeyForList(others, okeys, kMinimumSetSize);

    SortResult second = sortSerialBase(others, kMinimumSetSize, true);
    Append(result.sets, std::move(second.sets));
    result.remains = std::move(second.remains);

    if (!okeys.empty()) useOkeyForSerialSets(result.sets, okeys);
    // Okeys without a place lie rightmost.
    for (TileData* okey : okeys) result.remains.push_back(okey);
    return result;
}

Sorter::SortResult Sorter::sortDouble(const TileList& tiles) {
    SortResult result(2);

    // `all` is `tiles` by index; `removed` marks the records that went into a pair.
    std::vector<char> removed(tiles.size(), 0);
    std::vector<int> okeys;
    std::vector<int> others;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        (tiles[i]->isOkey ? okeys : others).push_back(static_cast<int>(i));

    // Identical tiles are neighbours once sorted by colour and number.
    SortIndices<SortByNumberDescendingGroupByColor>(others, tiles);
    for (std::size_t i = 0; i + 1 < others.size();) {
        if (tiles[others[i]]->isEqual(*tiles[others[i + 1]])) {
            result.sets.push_back({tiles[others[i]], tiles[others[i + 1]]});
            removed[others[i]] = removed[others[i + 1]] = 1;
            i += 2;
        } else {
            ++i;
        }
    }

    // The okeys go with the highest-numbered leftovers, lying second.
    std::vector<int> left;
    left.reserve(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (!removed[i]) left.push_back(static_cast<int>(i));
    SortIndices<SortByNumberDescending>(left, tiles);
    std::size_t nextOkey = 0;
    for (int index : left) {
        if (nextOkey == okeys.size()) break;
        if (tiles[index]->isOkey) continue;
        const int okey = okeys[nextOkey++];
        result.sets.push_back({tiles[index], tiles[okey]});
        removed[index] = removed[okey] = 1;
    }

    result.remains.reserve(left.size());
    for (auto it = left.rbegin(); it != left.rend(); ++it)
        if (!removed[*it]) result.remains.push_back(tiles[*it]);
    return result;
}

}  // namespace okey
