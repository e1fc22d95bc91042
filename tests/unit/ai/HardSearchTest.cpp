// The hard player's search for the rack's best runs and groups: hand-made racks with a known best
// value, and seeded full racks whose found sets are checked with the game's own set rules and
// against the game's sorter.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "game/players/HardPlanner.h"
#include "game/rules/SetRules.h"
#include "game/sorter/Sorter.h"

namespace okey::hard {
namespace {

using C = TileEColor;

RackTile T(C c, int n) {
    return RackTile{FaceIndex(c, n), false, false};
}
RackTile Ok() {
    return RackTile{0, true, false};
}

// The sets' tiles as the set rules read them, checked set by set; returns the total value the
// rules give the sets (an okey counts what it stands for), or -1 when a set is no run or group,
// or a rack tile is used twice.
int ValueByRules(const std::vector<RackTile>& rack, const SerialPlan& plan) {
    std::set<int> used;
    int total = 0;
    for (const std::vector<int>& set : plan.sets) {
        std::vector<rules::SetTile> tiles;
        for (const int index : set) {
            if (index < 0 || index >= static_cast<int>(rack.size()) || !used.insert(index).second) return -1;
            const RackTile& t = rack[static_cast<size_t>(index)];
            tiles.push_back(rules::SetTile{FaceNumber(t.face), FaceColor(t.face), t.okey});
        }
        rules::SetType type = rules::SetType::SequentialAscending;
        if (tiles.size() < 3 || !rules::ValidSet(tiles, 0, static_cast<int>(tiles.size()), type, false) ||
            type == rules::SetType::Double)
            return -1;
        for (size_t k = 0; k < tiles.size(); ++k)
            total +=
                tiles[k].okey ? rules::OkeyValueInSet(tiles, type, static_cast<int>(k)) : tiles[k].number;
    }
    return total;
}

TEST(HardSearch, FindsTheBestRunsAndGroups) {
    struct Case {
        const char* name;
        std::vector<RackTile> rack;
        int value;
    };
    std::vector<RackTile> fullRun;
    for (int n = 1; n <= 13; ++n) fullRun.push_back(T(C::Red, n));
    const std::vector<Case> cases = {
        {"a run of thirteen", fullRun, 91},
        {"nothing fits", {T(C::Black, 1), T(C::Blue, 3), T(C::Red, 5), T(C::Red, 7)}, 0},
        // A run and a group of three beat the group of four that takes K5 from the run.
        {"run beside group",
         {T(C::Black, 3), T(C::Black, 4), T(C::Black, 5), T(C::Blue, 5), T(C::Red, 5), T(C::Yellow, 5)},
         27},
        {"two copies make two runs",
         {T(C::Red, 7), T(C::Red, 8), T(C::Red, 9), T(C::Red, 7), T(C::Red, 8), T(C::Red, 9)},
         48},
        {"okey on top", {T(C::Red, 5), T(C::Red, 6), Ok()}, 18},
        {"okey below thirteen", {T(C::Red, 12), T(C::Red, 13), Ok()}, 36},
        {"okey in a gap", {T(C::Red, 4), T(C::Red, 6), Ok()}, 15},
        {"two okeys make a group", {T(C::Black, 13), Ok(), Ok()}, 39},
        // The okey extends the longer-valued run rather than forming a weak group.
        {"okey joins the best place",
         {T(C::Black, 2), T(C::Blue, 2), T(C::Red, 12), T(C::Red, 13), Ok()},
         36},
    };
    for (const Case& c : cases) {
        const SerialPlan plan = BestSerialSets(c.rack);
        EXPECT_EQ(plan.value, c.value) << c.name;
        EXPECT_TRUE(plan.complete) << c.name;
        EXPECT_EQ(ValueByRules(c.rack, plan), c.value) << c.name;
    }
}

TEST(HardSearch, FullRacksAreValidAndNeverBelowTheSorter) {
    std::mt19937 rng(2026);
    int beatTheSorter = 0;
    for (int deal = 0; deal < 300; ++deal) {
        std::vector<RackTile> deck;
        for (int f = 0; f < kFaces; ++f)
            for (int copy = 0; copy < 2; ++copy) deck.push_back(RackTile{f, false, false});
        deck.push_back(Ok());
        deck.push_back(Ok());
        std::shuffle(deck.begin(), deck.end(), rng);
        // Some racks are dealt with the okeys in: more okeys than a fair share, to test them.
        const int size = 21 + deal % 2;
        std::vector<RackTile> rack(deck.begin(), deck.begin() + size);
        if (deal % 3 == 0) rack.back() = Ok();

        const SerialPlan plan = BestSerialSets(rack);
        ASSERT_TRUE(plan.complete) << "deal " << deal;
        ASSERT_EQ(ValueByRules(rack, plan), plan.value) << "deal " << deal;
        int tiles = 0;
        for (const auto& set : plan.sets) tiles += static_cast<int>(set.size());
        EXPECT_EQ(tiles, plan.tiles) << "deal " << deal;

        // A floor the rack is known to reach leaves the value as it is.
        if (!plan.sets.empty()) {
            ASSERT_EQ(plan.values.size(), plan.sets.size());
            const int others = plan.value - plan.values.front();
            EXPECT_EQ(BestSerialSets(rack, kSearchNodeLimit, others).value, plan.value) << "deal " << deal;
            EXPECT_EQ(BestSerialSets(rack, kSearchNodeLimit, plan.value).value, plan.value)
                << "deal " << deal;
        }

        std::vector<Sorter::TileData> records;
        for (size_t i = 0; i < rack.size(); ++i)
            records.emplace_back(nullptr, FaceNumber(rack[i].face), FaceColor(rack[i].face), rack[i].okey,
                                 static_cast<int>(i));
        Sorter::TileList input;
        for (auto& r : records) input.push_back(&r);
        const int sorter = Sorter::sortSerial(input).valueOfSetsWithKnownOkey();
        ASSERT_GE(plan.value, sorter) << "deal " << deal;
        if (plan.value > sorter) ++beatTheSorter;
    }
    // The search is exact; the sorter's greedy passes miss the best arrangement now and then.
    EXPECT_GT(beatTheSorter, 0);
}

}  // namespace
}  // namespace okey::hard
