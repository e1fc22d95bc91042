// Cost of a round's deal and its seal: the deal itself (once per round), one SHA-256 commitment,
// and the search of `okey101-tool deal verify`, which seals every possible option set (4 starting
// seats x okey or not x 0-26 tiles per seat = 216 commitments) for one opening.
#include "game/rules/Deal.h"

#include <benchmark/benchmark.h>

#include "game/rules/DealSeal.h"

namespace {

namespace rules = okey::rules;

void BM_DealRound(benchmark::State& state) {
    uint64_t seed = 1;
    for (auto _ : state) {
        rules::DealtRound deal = rules::DealRound(seed++, {1, true, 21});
        benchmark::DoNotOptimize(deal);
    }
}
BENCHMARK(BM_DealRound);

void BM_DealCommitment(benchmark::State& state) {
    const rules::DealSalt salt{1, 2, 3, 4};
    uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(rules::DealCommitment(seed++, {1, true, 21}, salt));
}
BENCHMARK(BM_DealCommitment);

void BM_VerifySearch(benchmark::State& state) {
    const rules::DealSalt salt{9, 8, 7};
    const rules::DealDigest target = rules::DealCommitment(77, {3, false, 21}, salt);
    for (auto _ : state) {
        int matches = 0;
        for (int start = 0; start < 4; ++start)
            for (int okey = 0; okey < 2; ++okey)
                for (int perSeat = 0; perSeat <= 26; ++perSeat)
                    matches += rules::SameCommitment(
                        rules::DealCommitment(77, {start, okey == 1, perSeat}, salt), target);
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_VerifySearch);

}  // namespace
