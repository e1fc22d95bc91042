#pragma once
// The one shared pseudo-random generator of the process. Every random draw of the game goes
// through it, so a seeded headless run replays exactly. The generator is our own (xoshiro256**
// seeded by splitmix64) and the range mappings are our own, so sequences do not depend on the
// standard library's distribution code.
#include <cstdint>

namespace engine {

class Random {
public:
    // Reseeds the shared generator. The default seed is fixed, so an unseeded run is reproducible too.
    static void Seed(uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive). Returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive] (both ends can occur).
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
    // Raw 64-bit draw (for tests and hashing; game code uses Range).
    static uint64_t Next();
    // Number of draws made since the last Seed (lets tests check that a path draws nothing).
    static uint64_t DrawCount();
};

}  // namespace engine
