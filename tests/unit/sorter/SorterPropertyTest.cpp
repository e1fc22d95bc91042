// Random racks drawn from a full set of 106 tiles: every arrangement must hold exactly the rack's
// tiles and only valid sets, and the serial arrangement must be the one that the literal face search
// (52 probes, each with a full runs-and-groups arrangement) gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "game/sorter/Sorter.h"

namespace {

using okey::Sorter;
using Color = Sorter::EColor;

// For a joker only the flag counts: its number 0 and colour Black are fillers that records()
// replaces with the okey's face.
struct DrawnTile {
    bool joker;
    int number;
    Color color;
};

// Keeps the draw apart from the sorter's records, because sorting can write a new face into an
// okey record. Each call of records() gives an unused set of the same rack.
struct DrawnRack {
    std::vector<DrawnTile> tiles;
    int okeyNumber;
    Color okeyColor;

    // Fresh records as the rack would give them: jokers read as the okey and are not wild.
    std::vector<Sorter::TileData> records() const {
        std::vector<Sorter::TileData> out;
        for (const DrawnTile& t : tiles) {
            // Tags run from 0 in rack order, which HoldsExactlyTheRack relies on.
            const int tag = static_cast<int>(out.size());
            if (t.joker)
                out.emplace_back(nullptr, okeyNumber, okeyColor, false, tag);
            else
                out.emplace_back(nullptr, t.number, t.color, t.number == okeyNumber && t.color == okeyColor,
                                 tag);
        }
        return out;
    }
};

// The list points into the vector, so the caller must keep the vector alive and must not grow it
// while the list or a result made from it is in use.
Sorter::TileList ListOf(std::vector<Sorter::TileData>& records) {
    Sorter::TileList list;
    for (auto& r : records) list.push_back(&r);
    return list;
}

// `size` tiles from the 106 minus a random indicator; `forcedOkeys` okey tiles are put in first.
DrawnRack DrawRack(std::mt19937& engine, int size, int forcedOkeys) {
    // 4 colours x 13 numbers x 2 copies give indices 0 to 103; the two jokers follow at 104 and
    // 105. The indicator draw depends on this order.
    std::vector<DrawnTile> stock;
    for (int c = 0; c < 4; ++c)
        for (int n = 1; n <= 13; ++n)
            for (int copy = 0; copy < 2; ++copy) stock.push_back({false, n, static_cast<Color>(c)});
    stock.push_back({true, 0, Color::Black});
    stock.push_back({true, 0, Color::Black});

    const int indicatorIndex = std::uniform_int_distribution<int>(0, 103)(engine);  // a numbered tile
    // A copy, not a reference, since the erase below shifts the following tiles into its place.
    const DrawnTile indicator = stock[indicatorIndex];
    stock.erase(stock.begin() + indicatorIndex);

    DrawnRack rack;
    rack.okeyColor = indicator.color;
    // The okey is one above the indicator in the same colour, and 13 wraps round: indicator R7
    // makes R8 the okey, R13 makes it R1.
    rack.okeyNumber = indicator.number == 13 ? 1 : indicator.number + 1;
    for (int k = 0; k < forcedOkeys; ++k) {
        // The indicator's number differs from the okey's, so both okey copies are still in stock.
        // `forcedOkeys` must therefore stay at 2 or below, or the search finds nothing to take.
        auto it = std::find_if(stock.begin(), stock.end(), [&rack](const DrawnTile& t) {
            return !t.joker && t.number == rack.okeyNumber && t.color == rack.okeyColor;
        });
        rack.tiles.push_back(*it);
        stock.erase(it);
    }
    std::shuffle(stock.begin(), stock.end(), engine);
    // `size` includes the forced okeys. With fewer than two forced, this random fill can still
    // bring in a further okey.
    for (int i = 0; rack.tiles.size() < static_cast<std::size_t>(size); ++i) rack.tiles.push_back(stock[i]);
    // Shuffled again so that the forced okeys do not always hold the lowest tags.
    std::shuffle(rack.tiles.begin(), rack.tiles.end(), engine);
    return rack;
}

// --- An independent judge of sets, okeys wild -------------------------------------------------

bool IsRun(const Sorter::TileList& set) {
    const int size = static_cast<int>(set.size());
    if (size < 3 || size > 13) return false;
    // A run may be listed upwards or downwards. With R5 okey R7, step 1 and first 5 expect 5, 6,
    // 7; the okey is skipped and the other two match.
    for (int step : {1, -1}) {
        // Try every first number; positions hold first + step * p, all within 1..13.
        for (int first = 1; first <= 13; ++first) {
            const int last = first + step * (size - 1);
            // Both ends must lie within 1..13, so there is no wrap: 12 13 1 would need a last
            // number of 14 and is refused.
            if (last < 1 || last > 13) continue;
            bool ok = true;
            const Sorter::TileData* colorRef = nullptr;
            for (int p = 0; p < size && ok; ++p) {
                const Sorter::TileData* r = set[p];
                if (r->isOkey) continue;
                // The first tile that is not an okey sets the colour for the rest. A set made only
                // of okeys has no such tile and passes.
                if (colorRef == nullptr) colorRef = r;
                ok = r->Number == first + step * p && r->Color == colorRef->Color;
            }
            if (ok) return true;
        }
    }
    return false;
}

// Each tile that is not an okey sets one bit for its colour, and a bit already set means a
// repeated colour. R7 B7 okey passes; R7 R7 B7 fails at the second R7. A `number` of 0 means that
// no such tile has been seen yet.
bool IsGroup(const Sorter::TileList& set) {
    if (set.size() < 3 || set.size() > 4) return false;
    unsigned colors = 0;
    int number = 0;
    for (const Sorter::TileData* r : set) {
        if (r->isOkey) continue;
        const unsigned bit = 1u << static_cast<int>(r->Color);
        if ((colors & bit) != 0 || (number != 0 && r->Number != number)) return false;
        colors |= bit;
        number = r->Number;
    }
    return true;
}

bool IsPair(const Sorter::TileList& set) {
    if (set.size() != 2) return false;
    const Sorter::TileData& a = *set[0];
    const Sorter::TileData& b = *set[1];
    // Exactly one okey pairs with whatever tile is beside it. Two okeys fall through to the last
    // line and are refused.
    if (a.isOkey != b.isOkey) return true;
    return !a.isOkey && a.Number == b.Number && a.Color == b.Color;
}

// Every input tag exactly once over the sets and the remains.
::testing::AssertionResult HoldsExactlyTheRack(const Sorter::SortResult& result, std::size_t rackSize) {
    std::vector<int> tags;
    for (const auto& set : result.sets)
        for (const auto* r : set) tags.push_back(r->tag);
    for (const auto* r : result.remains) tags.push_back(r->tag);
    std::sort(tags.begin(), tags.end());
    // The sorted tags must read 0, 1, 2 and so on. For a rack of three, 0 1 1 fails although the
    // count is right: tile 2 is lost and tile 1 doubled.
    std::vector<int> expected(rackSize);
    for (std::size_t i = 0; i < rackSize; ++i) expected[i] = static_cast<int>(i);
    if (tags == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "tiles lost or duplicated: " << tags.size() << " records for " << rackSize << " tiles";
}

// Writes each tile as tag, colour and number, such as 4:R7, with a star for an okey. Because tags
// and order are in the text, comparing two texts also catches a swap between two equal tiles or a
// different order of sets.
std::string Describe(const Sorter::SortResult& result) {
    auto one = [](const Sorter::TileData* r) {
        std::string text = std::to_string(r->tag);
        text.append(":").append(1, "KBRY"[static_cast<int>(r->Color)]).append(std::to_string(r->Number));
        return text.append(r->isOkey ? "*" : "");
    };
    std::string text;
    for (const auto& set : result.sets) {
        text += "[";
        for (const auto* r : set) text.append(one(r)).append(" ");
        text += "] ";
    }
    text += "|";
    for (const auto* r : result.remains) text.append(" ").append(one(r));
    return text;
}

// --- The serial arrangement done the long way ---------------------------------------------------

void AppendSets(Sorter::SortResult& to, Sorter::SortResult&& from) {
    // Sets are added but the remains are replaced: `from` was arranged out of the remains of `to`,
    // so keeping both would count tiles twice.
    for (auto& set : from.sets) to.sets.push_back(std::move(set));
    to.remains = std::move(from.remains);
}

// Arranges the tiles twice, runs first and then groups from the leftovers, and the other way
// round, and keeps the higher value. The strict comparison gives a tie to runs first, which
// matters because the final arrangements are compared tile by tile.
Sorter::SortResult LiteralSerialBase(const Sorter::TileList& tiles, bool useOkey) {
    Sorter::SortResult runsFirst = Sorter::sortSeq(tiles, 3, useOkey);
    AppendSets(runsFirst, Sorter::sortRep(runsFirst.remains, 3, useOkey));
    Sorter::SortResult groupsFirst = Sorter::sortRep(tiles, 3, useOkey);
    AppendSets(groupsFirst, Sorter::sortSeq(groupsFirst.remains, 3, useOkey));
    return runsFirst.valueOfSetsWithKnownOkey() < groupsFirst.valueOfSetsWithKnownOkey() ? groupsFirst
                                                                                         : runsFirst;
}

// Tries 13 numbers in 4 colours on one extra tile and gives the best face to the first okey, which
// then moves to the end of `remains`. `okeys` must not be empty.
bool LiteralUseOkeyForList(Sorter::TileList& remains, Sorter::TileList& okeys) {
    Sorter::TileData probe;
    Sorter::TileList candidate = remains;
    // The candidate list holds a pointer to the probe, so changing the probe's face below changes
    // the list without rebuilding it.
    candidate.push_back(&probe);
    int bestValue = 0, bestNumber = 0;
    Color bestColor = Color::Black;
    for (int n = 13; n >= 1; --n) {
        for (int c = 0; c < 4; ++c) {
            probe.Number = n;
            probe.Color = static_cast<Color>(c);
            const int value = LiteralSerialBase(candidate, true).valueOfSetsWithKnownOkey();
            // Strictly greater, so among equal values the first face tried wins: the highest
            // number, then the lowest colour index.
            if (value > bestValue) {
                bestValue = value;
                bestNumber = n;
                bestColor = probe.Color;
            }
        }
    }
    // No face produced a set of any value, so both lists are left as they were.
    if (bestValue == 0) return false;
    Sorter::TileData* okey = okeys.front();
    okeys.erase(okeys.begin());
    okey->Number = bestNumber;
    okey->Color = bestColor;
    remains.push_back(okey);
    return true;
}

// Arranges without wild okeys first, then finds faces for the okeys left over and arranges the
// leftovers again with them.
Sorter::SortResult LiteralSortSerial(const Sorter::TileList& tiles) {
    Sorter::SortResult result = LiteralSerialBase(tiles, false);
    Sorter::TileList okeys, others;
    for (auto* r : result.remains) (r->isOkey ? okeys : others).push_back(r);
    if (okeys.empty()) return result;
    // A second search runs only after the first has placed an okey, since a failed one leaves the
    // list unchanged and would fail again. The second search sees the first okey with its new
    // face.
    if (LiteralUseOkeyForList(others, okeys) && !okeys.empty()) LiteralUseOkeyForList(others, okeys);
    Sorter::SortResult second = LiteralSerialBase(others, true);
    AppendSets(result, std::move(second));
    // Okeys that found no face are offered to the finished sets, and what is still unused goes to
    // the remains so that no tile is lost.
    if (!okeys.empty()) Sorter::useOkeyForSerialSets(result.sets, okeys);
    for (auto* okey : okeys) result.remains.push_back(okey);
    return result;
}

// --- Properties -----------------------------------------------------------------------------------

TEST(SorterProperty, SerialArrangementHoldsTheRackInValidSets) {
    // A fixed seed repeats the same racks on each run with the same standard library, so the rack
    // number in a failure message leads back to its rack.
    std::mt19937 engine(20240601u);
    for (int i = 0; i < 3000; ++i) {
        const DrawnRack rack = DrawRack(engine, 21 + i % 2, 0);
        // Held in a local because the result's sets and remains point into it.
        auto records = rack.records();
        const Sorter::SortResult result = Sorter::sortSerial(ListOf(records));
        ASSERT_TRUE(HoldsExactlyTheRack(result, records.size())) << "rack " << i << ": " << Describe(result);
        for (const auto& set : result.sets)
            ASSERT_TRUE(IsRun(set) || IsGroup(set)) << "rack " << i << ": " << Describe(result);
    }
}

TEST(SorterProperty, DoubleArrangementHoldsTheRackInValidPairs) {
    std::mt19937 engine(7u);
    for (int i = 0; i < 3000; ++i) {
        // The size alternates between 21 and 22 while the forced okeys go through 0, 1 and 2, so
        // six racks in a row cover each combination.
        const DrawnRack rack = DrawRack(engine, 21 + i % 2, i % 3);
        auto records = rack.records();
        const Sorter::SortResult result = Sorter::sortDouble(ListOf(records));
        ASSERT_TRUE(HoldsExactlyTheRack(result, records.size())) << "rack " << i << ": " << Describe(result);
        for (const auto& set : result.sets)
            ASSERT_TRUE(IsPair(set)) << "rack " << i << ": " << Describe(result);
        // The remains must come in ascending number order. Starting at 1 lets an empty or
        // single-tile list pass.
        for (std::size_t k = 1; k < result.remains.size(); ++k)
            ASSERT_LE(result.remains[k - 1]->Number, result.remains[k]->Number) << Describe(result);
    }
}

TEST(SorterProperty, SerialArrangementMatchesTheLiteralFaceSearch) {
    std::mt19937 engine(4242u);
    for (int i = 0; i < 1200; ++i) {
        // Small racks too, so that okeys often find a use or none; one or two okeys always.
        const int size = 4 + static_cast<int>(engine() % 19);
        const DrawnRack rack = DrawRack(engine, size, 1 + i % 2);
        // Each sorter gets its own records, since faces written into okeys by the first would
        // otherwise change the input of the second.
        auto fast = rack.records();
        auto literal = rack.records();
        const Sorter::SortResult got = Sorter::sortSerial(ListOf(fast));
        const Sorter::SortResult want = LiteralSortSerial(ListOf(literal));
        ASSERT_EQ(Describe(got), Describe(want)) << "rack " << i;
        ASSERT_EQ(got.valueOfSetsWithKnownOkey(), want.valueOfSetsWithKnownOkey());
        for (const auto& set : got.sets) ASSERT_TRUE(IsRun(set) || IsGroup(set)) << Describe(got);
    }
}

TEST(SorterProperty, UseOkeyForListPicksTheLiteralBestFace) {
    // Leftover lists with repeated faces and okeys that carry a face, as the second okey's search
    // can see them.
    std::mt19937 engine(99u);
    for (int i = 0; i < 1500; ++i) {
        std::vector<Sorter::TileData> records;
        // Gives 0 to 15 tiles. At 0 the okey has nothing to join, and both searches must agree on
        // that too.
        const int size = static_cast<int>(engine() % 16);
        for (int k = 0; k < size; ++k)
            records.emplace_back(nullptr, 1 + static_cast<int>(engine() % 13),
                                 static_cast<Color>(engine() % 4), engine() % 8 == 0, k);
        // The okey to be placed goes in last, so it can be taken off the back of the list. It
        // starts as R5, the face it keeps if no use is found.
        records.emplace_back(nullptr, 5, Color::Red, true, size);
        // Copied once the records are complete and before the lists are made, so both sides start
        // equal and no pointer is left behind by a growing vector.
        auto copy = records;
        // Has to equal the minimum of 3 written into LiteralSerialBase, or the two searches would
        // answer different questions.
        const int minSet = 3;

        Sorter::TileList remains(ListOf(records)), okeys;
        okeys.push_back(remains.back());
        remains.pop_back();
        Sorter::TileList literalRemains(ListOf(copy)), literalOkeys;
        literalOkeys.push_back(literalRemains.back());
        literalRemains.pop_back();

        const bool used = Sorter::useOkeyForList(remains, okeys, minSet);
        ASSERT_EQ(used, LiteralUseOkeyForList(literalRemains, literalOkeys)) << "list " << i;
        ASSERT_EQ(okeys.size(), literalOkeys.size());
        // The last record is the okey itself, so this compares the face each search wrote into it.
        ASSERT_EQ(records.back().Number, copy.back().Number) << "list " << i;
        ASSERT_EQ(records.back().Color, copy.back().Color) << "list " << i;
        ASSERT_EQ(remains.size(), literalRemains.size());
    }
}

}  // namespace
