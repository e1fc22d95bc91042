// The deal beside the engine's shared generator: dealing draws nothing from it, and the deal's
// generator is the same algorithm, so a deal is as good a shuffle.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Random.h"
#include "game/rules/Deal.h"

namespace okey::rules {
namespace {

TEST(Deal, IsAPureFunctionOfItsSeedAndTheEngineStreamIsUntouched) {
    engine::Random::Seed(5);
    const uint64_t drawsBefore = engine::Random::DrawCount();
    const DealtRound a = DealRound(42, {1, true, 21});
    const DealtRound b = DealRound(42, {1, true, 21});
    EXPECT_EQ(engine::Random::DrawCount(), drawsBefore);
    EXPECT_EQ(a.order, b.order);
    EXPECT_EQ(a.racks, b.racks);
    // Another seed is another deal; the same seed with another starter moves one tile only.
    EXPECT_NE(DealRound(43, {1, true, 21}).order, a.order);
    const DealtRound c = DealRound(42, {2, true, 21});
    EXPECT_EQ(c.order, a.order);
    EXPECT_EQ(c.racks[2].size(), 22u);
    EXPECT_EQ(c.racks[1].size(), 21u);
}

TEST(Deal, TheGeneratorIsTheEnginesKind) {
    // The same algorithm as the engine's shared generator, so a deal is as good a shuffle.
    for (const uint64_t seed : {0ull, 1ull, 20261224ull, ~0ull}) {
        engine::Random::Seed(seed);
        DealRandom random(seed);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(random.Next(), engine::Random::Next()) << "seed " << seed;
        engine::Random::Seed(seed);
        random = DealRandom(seed);
        for (int i = 1; i < 50; ++i) EXPECT_EQ(random.Range(i, 106), engine::Random::Range(i, 106));
    }
}

}  // namespace
}  // namespace okey::rules
