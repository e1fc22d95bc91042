// The hard player's sampled worlds and play-outs over plain rounds: a world deals exactly the
// tiles the seat has not seen (by face, with what another seat was seen to take on its rack), the
// same seed gives the same world; play-outs by the cheap policy end the round with every tile in
// one place; the discard search answers the same for the same seed, gives up at its wall-clock cap
// with the heuristic's choice, and sees the penalty of discarding a tile that fits the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "game/players/HardRollout.h"
#include "game/players/HardWorlds.h"
#include "game/rules/Deal.h"

namespace okey::hard {
namespace {

using rules::TileFace;

TileFace F(TileEColor c, int n) {
    return TileFace{c, TileEType::Number, n};
}

// Seat 0's sight of a fresh deal: its 22 tiles, the indicator, 21 tiles on each other rack and
// the stock's count; nothing laid or discarded yet.
Sight FreshSight(const rules::DealtRound& deal) {
    Sight sight;
    sight.seat = 0;
    sight.rack = deal.racks[0];
    sight.indicator = deal.indicator;
    for (int s = 0; s < rules::kSeats; ++s)
        sight.rackCounts[static_cast<size_t>(s)] =
            static_cast<int>(deal.racks[static_cast<size_t>(s)].size());
    sight.stockCount = static_cast<int>(deal.stock.size());
    return sight;
}

std::array<int, kKinds> KindsOf(const std::vector<TileFace>& tiles) {
    std::array<int, kKinds> k{};
    for (const TileFace& t : tiles) ++k[static_cast<size_t>(KindOf(t))];
    return k;
}

std::vector<TileFace> RackFaces(const rules::RackState& rack) {
    std::vector<TileFace> faces;
    for (const auto& row : rack.rows)
        for (const auto& slot : row)
            if (slot) faces.push_back(*slot);
    return faces;
}

TEST(HardWorlds, AWorldDealsExactlyTheUnseenTilesAndReplaysFromItsSeed) {
    rules::DealOptions options;
    const rules::DealtRound deal = rules::DealRound(77, options);
    Sight sight = FreshSight(deal);
    // Seat 2 was seen taking a face that lies nowhere in sight now: every world puts it on its rack.
    const TileFace taken = deal.racks[2].front();
    sight.takenBy[2] = {taken};
    const std::array<int, kKinds> unseen = UnseenKinds(sight);
    WorldRandom first(5);
    const rules::Round reference = SampleWorld(sight, first);
    bool anotherWorld = false;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        WorldRandom random(seed);
        const rules::Round world = SampleWorld(sight, random);
        EXPECT_EQ(world.state.TileCount(), rules::kTilesInRound);
        for (size_t i = 0; i < sight.rack.size(); ++i) {
            const rules::RackSlot at = SlotOfIndex(static_cast<int>(i));
            EXPECT_EQ(
                world.state.seats[0].rack.rows[static_cast<size_t>(at.row)][static_cast<size_t>(at.slot)],
                sight.rack[i]);
        }
        std::vector<TileFace> hidden = world.state.stock;
        for (int s = 1; s < rules::kSeats; ++s) {
            const std::vector<TileFace> rack = RackFaces(world.state.seats[static_cast<size_t>(s)].rack);
            EXPECT_EQ(static_cast<int>(rack.size()), sight.rackCounts[static_cast<size_t>(s)]);
            hidden.insert(hidden.end(), rack.begin(), rack.end());
        }
        EXPECT_EQ(static_cast<int>(world.state.stock.size()), sight.stockCount);
        EXPECT_EQ(KindsOf(hidden), unseen);
        const std::vector<TileFace> seat2 = RackFaces(world.state.seats[2].rack);
        EXPECT_NE(std::find(seat2.begin(), seat2.end(), taken), seat2.end());
        if (seed == 5) {
            EXPECT_EQ(world, reference);
        }
        if (!(world == reference)) anotherWorld = true;
    }
    EXPECT_TRUE(anotherWorld) << "every seed dealt the same world";
}

TEST(HardWorlds, PlayOutsEndTheRoundWithEveryTileInOnePlace) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        rules::DealOptions options;
        options.startingSeat = static_cast<int>(seed % 4);
        rules::RoundRules roundRules;
        roundRules.seats.fill(rules::SeatKind::Computer);
        rules::Round round = rules::StartRound(rules::DealRound(seed, options), roundRules);
        std::array<int, rules::kSeats> before{};
        for (int s = 0; s < rules::kSeats; ++s)
            before[static_cast<size_t>(s)] = round.state.seats[static_cast<size_t>(s)].score;
        const double margin = PlayOut(round, 1, 400);
        EXPECT_TRUE(round.ending.over);
        EXPECT_EQ(round.state.TileCount(), rules::kTilesInRound);
        // The margin is seat 1's score change less the others' mean change.
        double others = 0;
        for (const int s : {0, 2, 3})
            others += round.state.seats[static_cast<size_t>(s)].score - before[static_cast<size_t>(s)];
        EXPECT_NEAR(margin, round.state.seats[1].score - before[1] - others / 3, 1e-9);
    }
}

// Seat 0 holds R7 beside a laid run R4-R5-R6 (discarding it costs the 101-point penalty) and
// otherwise loose tiles; the other seats' racks are unseen.
Sight PenaltySight() {
    Sight sight;
    sight.seat = 0;
    sight.indicator = F(TileEColor::Black, 1);
    sight.rack = {F(TileEColor::Red, 7),    F(TileEColor::Blue, 2),  F(TileEColor::Yellow, 9),
                  F(TileEColor::Black, 12), F(TileEColor::Blue, 11), F(TileEColor::Yellow, 3)};
    rules::LaidSet run;
    run.type = rules::SetType::SequentialAscending;
    run.tiles = {F(TileEColor::Red, 4), F(TileEColor::Red, 5), F(TileEColor::Red, 6)};
    run.row = 0;
    run.column = 0;
    sight.table = {run};
    sight.opened = {rules::OpenState::NotOpen, rules::OpenState::OpenBySerials, rules::OpenState::NotOpen,
                    rules::OpenState::NotOpen};
    sight.rackCounts = {6, 10, 21, 21};
    sight.stockCount = 20;
    return sight;
}

TEST(HardWorlds, TheSearchSeesAPenaltyAndAnswersTheSameForTheSameSeed) {
    SearchBudget budget;
    budget.worlds = 12;
    budget.wallMillis = 60'000;
    // The heuristic's first candidate (index 0, R7) costs the penalty: the search turns it down.
    DiscardSearch search(PenaltySight(), {0, 1, 3}, 99, budget);
    search.Run();
    EXPECT_FALSE(search.GaveUp());
    EXPECT_EQ(search.Rollouts(), 12 * 3);
    EXPECT_NE(search.Choice(), 0);
    const std::vector<double> means = search.MeanMargins();
    EXPECT_GT(means[0], means[1] + 50) << "the penalty is not in the margin";

    DiscardSearch again(PenaltySight(), {0, 1, 3}, 99, budget);
    again.Run();
    EXPECT_EQ(again.MeanMargins(), means);
    EXPECT_EQ(again.Choice(), search.Choice());
}

TEST(HardWorlds, ASearchPastItsWallClockCapKeepsTheHeuristicsChoice) {
    SearchBudget budget;
    budget.worlds = 1000;
    budget.wallMillis = 0;
    DiscardSearch search(PenaltySight(), {0, 1, 3}, 99, budget);
    search.Run();
    EXPECT_TRUE(search.Finished());
    EXPECT_TRUE(search.GaveUp());
    EXPECT_EQ(search.Choice(), 0);
    // One candidate or no worlds: nothing to weigh, the first stands.
    DiscardSearch single(PenaltySight(), {0}, 99, SearchBudget{});
    EXPECT_FALSE(single.Step());
    EXPECT_EQ(single.Choice(), 0);
}

}  // namespace
}  // namespace okey::hard
