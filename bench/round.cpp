// Cost of the round value for a search: copying a round in play, a move applied to a copy (what a
// search does for every candidate), a dry run of a put on the table, and a whole turn of draw and
// discard. The round is taken from a real deal and played a few turns so that the table holds sets.
#include "game/rules/Round.h"

#include <benchmark/benchmark.h>

namespace {

namespace rules = okey::rules;

// A round from a deal, four turns played by drawing and discarding the first tile, with a run and
// a pair laid on the table.
rules::Round MidRound() {
    rules::Round round = rules::StartRound(rules::DealRound(42, {0, false, 21}), rules::RoundRules{});
    round.state.table.push_back({rules::SetType::SequentialAscending,
                                 {{okey::TileEColor::Red, okey::TileEType::Number, 3},
                                  {okey::TileEColor::Red, okey::TileEType::Number, 4},
                                  {okey::TileEColor::Red, okey::TileEType::Number, 5}},
                                 0,
                                 0});
    round.state.table.push_back({rules::SetType::Double,
                                 {{okey::TileEColor::Blue, okey::TileEType::Number, 9},
                                  {okey::TileEColor::Blue, okey::TileEType::Number, 9}},
                                 0,
                                 2});
    for (int turn = 0; turn < 4; ++turn) {
        const int seat = round.state.turn;
        if (turn > 0) rules::Apply(round, rules::Move::DrawTile(seat));
        rules::Apply(round, rules::Move::DiscardTile(seat, {0, 0}));
    }
    round.state.seats[static_cast<size_t>(round.state.turn)].opened = rules::OpenState::OpenBySerials;
    rules::Apply(round, rules::Move::DrawTile(round.state.turn));
    return round;
}

void BM_CopyRound(benchmark::State& state) {
    const rules::Round round = MidRound();
    for (auto _ : state) {
        rules::Round copy = round;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyRound);

void BM_CopyAndDiscard(benchmark::State& state) {
    const rules::Round round = MidRound();
    const rules::Move move = rules::Move::DiscardTile(round.state.turn, {0, 1});
    if (rules::Check(round, move).Refused()) state.SkipWithError("the discard is refused");
    for (auto _ : state) {
        rules::Round copy = round;
        benchmark::DoNotOptimize(rules::Apply(copy, move));
    }
}
BENCHMARK(BM_CopyAndDiscard);

// A dry run of sending every rack tile to the put pile: the highlight question for one rack.
void BM_CheckPutEveryTile(benchmark::State& state) {
    const rules::Round round = MidRound();
    const int seat = round.state.turn;
    for (auto _ : state) {
        int fits = 0;
        for (int row = 0; row < 2; ++row)
            for (int slot = 0; slot < 17; ++slot)
                fits += !rules::Check(round, rules::Move::Put(seat, {row, slot})).Refused();
        benchmark::DoNotOptimize(fits);
    }
}
BENCHMARK(BM_CheckPutEveryTile);

// A copy, then a whole turn: the discard ends it, the next seat draws.
void BM_CopyAndPlayATurn(benchmark::State& state) {
    const rules::Round round = MidRound();
    const int seat = round.state.turn;
    if (!rules::Check(round, rules::Move::DiscardTile(seat, {0, 2})).turnEnded)
        state.SkipWithError("the discard does not end the turn");
    for (auto _ : state) {
        rules::Round copy = round;
        rules::Apply(copy, rules::Move::DiscardTile(seat, {0, 2}));
        benchmark::DoNotOptimize(rules::Apply(copy, rules::Move::DrawTile(copy.state.turn)));
    }
}
BENCHMARK(BM_CopyAndPlayATurn);

// Opening a rack's runs: set detection over both rows, the threshold, laying the sets.
void BM_CheckOpenSerials(benchmark::State& state) {
    rules::Round round = MidRound();
    // A run of three and a group of three at the start of the top row, then a gap.
    auto& row = round.state.seats[static_cast<size_t>(round.state.turn)].rack.rows[1];
    const okey::TileEColor colors[] = {okey::TileEColor::Red, okey::TileEColor::Blue,
                                       okey::TileEColor::Yellow};
    for (int k = 0; k < 3; ++k)
        row[static_cast<size_t>(k)] = rules::TileFace{okey::TileEColor::Red, okey::TileEType::Number, 10 + k};
    row[3].reset();
    for (int k = 0; k < 3; ++k)
        row[static_cast<size_t>(4 + k)] = rules::TileFace{colors[k], okey::TileEType::Number, 7};
    row[7].reset();
    const rules::Move move = rules::Move::Open(round.state.turn, rules::OpeningKind::Serials);
    if (rules::Check(round, move).Refused()) state.SkipWithError("the opening is refused");
    for (auto _ : state) benchmark::DoNotOptimize(rules::Check(round, move));
}
BENCHMARK(BM_CheckOpenSerials);

}  // namespace
