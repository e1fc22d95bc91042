#pragma once
// The one shared pseudo-random generator of the process. Every random draw of the game goes
// through it, so a seeded headless run replays exactly. The generator is our own (xoshiro256**
// seeded by splitmix64) and the range mappings are our own, so sequences do not depend on the
// standard library's distribution code.
//
// Draws that only choose a look or a sound (which pick-up click plays, an animation's wobble) go
// through CosmeticRandom instead: a second generator of the same kind whose state is derived from
// the shared generator's seed without drawing from it. The game stream therefore stays the same
// whether sounds are on or off, and a seeded run still replays its cosmetic choices too.
#include <array>
#include <cstdint>

namespace engine {

// The whole state of one generator: its four words and the number of draws made since the seed.
// Restoring it makes the generator continue exactly where the saved one stood.
struct RandomState {
    std::array<uint64_t, 4> words{};
    uint64_t draws = 0;
    bool operator==(const RandomState&) const = default;
};

class Random {
  public:
    // Reseeds the shared generator (and, derived from the same seed, the cosmetic one). Before any
    // Seed the state comes from a fixed seed, so code run without a launcher (tests, tools) is
    // reproducible; the game launcher always seeds, from --seed or from EntropySeed().
    static void Seed(uint64_t seed);
    // The seed of the last Seed (the fixed default before any), for generators of their own that
    // must replay with the launch but never draw from the shared stream.
    static uint64_t LastSeed();
    // A seed from the operating system's entropy source, for a launch without --seed.
    static uint64_t EntropySeed();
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
    // The generator's state now, and back (a game in progress saved and resumed draws on as if it
    // had never stopped). A state of four zero words would make the generator stick at zero; it
    // is refused (false, nothing changes).
    static RandomState SaveState();
    static bool RestoreState(const RandomState& state);
};

// The generator of cosmetic draws; see above. Never use it for anything that changes the game.
class CosmeticRandom {
  public:
    // Uniform integer in [minInclusive, maxExclusive). Returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static uint64_t DrawCount();
    // As Random::SaveState / RestoreState, for the cosmetic generator.
    static RandomState SaveState();
    static bool RestoreState(const RandomState& state);
};

// A third generator of the same kind, derived from the shared generator's seed without drawing from
// it, for values that must be reproducible from the launch seed but must never change the game's
// stream: the salts of commitments.
class SaltRandom {
  public:
    static uint64_t Next();
    static uint64_t DrawCount();
    // As Random::SaveState / RestoreState, for the salts' generator.
    static RandomState SaveState();
    static bool RestoreState(const RandomState& state);
};

// A fourth generator of the same kind, derived from the shared generator's seed without drawing
// from it, for chance outside the game: whether an advert shows, the round-end advert draw, the
// gift's sender. A seeded game therefore deals the same tiles with adverts on or off, whatever the
// adverts draw.
class ChanceRandom {
  public:
    // Uniform integer in [minInclusive, maxExclusive). Returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    static uint64_t DrawCount();
    // As Random::SaveState / RestoreState, for the chance generator.
    static RandomState SaveState();
    static bool RestoreState(const RandomState& state);
};

}  // namespace engine
