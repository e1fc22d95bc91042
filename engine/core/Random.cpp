/*
 * Each public call picks one of four generator states and passes it to a shared helper: NextOf
 * advances it, RangeOf and ValueOf map the draw, and SaveOf and RestoreOf copy the state out and
 * in. A state is built from the default seed on first use, and Random::Seed replaces all four
 * together, so it must run before the first draw that has to replay. The states carry no lock, so
 * draws on one of them must not overlap between threads.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <exception>
#include <random>

#include "engine/core/Log.h"

namespace engine {
namespace {

// draws only counts calls to NextOf and never influences the numbers produced.
struct State {
    uint64_t s[4];
    uint64_t draws = 0;
};

// Advances x in place, so successive calls yield successive words. The mixing steps are
// invertible, so different values of x give different results.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The four words come from four different counter values and therefore differ, which rules out the
// all-zero state the generator could not leave.
State MakeState(uint64_t seed) {
    State st{};
    for (auto& v : st.s) v = SplitMix(seed);
    return st;
}

constexpr uint64_t kDefaultSeed = 0x0c3e101;
// Mixed into the seed for the cosmetic generator, so its stream is unrelated to the game's.
constexpr uint64_t kCosmeticSalt = 0xC05E71C5A17ull;
// And for the salt generator.
constexpr uint64_t kSaltStreamMix = 0x5A17D5EA1ull;
// And for the generator of chance outside the game (adverts, gifts).
constexpr uint64_t kChanceStreamMix = 0xC4A4CE0AD5ull;

// Built on the first call, so code that draws during static initialization still finds a seeded
// state.
State& Shared() {
    static State st = MakeState(kDefaultSeed);
    return st;
}

State& Cosmetic() {
    static State st = MakeState(kDefaultSeed ^ kCosmeticSalt);
    return st;
}

State& Salts() {
    static State st = MakeState(kDefaultSeed ^ kSaltStreamMix);
    return st;
}

State& Chance() {
    static State st = MakeState(kDefaultSeed ^ kChanceStreamMix);
    return st;
}

// k must stay within 1 to 63, since shifting a 64-bit value by 64 is undefined. The callers pass 7
// and 45.
inline uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// The result comes from s[1] before the state moves on, and t must also be taken before s[1] is
// overwritten. With words 1, 2, 3, 4 the result is Rotl(10, 7) * 9 = 1280 * 9 = 11520.
uint64_t NextOf(State& st) {
    uint64_t* s = st.s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    ++st.draws;
    return result;
}

// An empty range returns without drawing, so the draw count stands still. Otherwise the high 64
// bits of x * span are the offset: for [3, 9) the span is 6, and x = 2^62 gives 1.5 * 2^64, so
// offset 1 and result 4.
int RangeOf(State& st, int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, because a range from the lowest to the highest int would
    // overflow int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift with rejection: unbiased for every span.
    uint64_t x = NextOf(st);
    __uint128_t m = static_cast<__uint128_t>(x) * span;
    uint64_t low = static_cast<uint64_t>(m);
    // The threshold is 2^64 mod span and so below span, which means the costly modulo can be
    // skipped when low is at least span. For span 6 it is 4, so a low of 0 to 3 is drawn again.
    // One call can therefore add more than one to the draw count.
    if (low < span) {
        const uint64_t threshold = (0 - span) % span;
        while (low < threshold) {
            x = NextOf(st);
            m = static_cast<__uint128_t>(x) * span;
            low = static_cast<uint64_t>(m);
        }
    }
    return static_cast<int>(minInclusive + static_cast<int64_t>(m >> 64));
}

float ValueOf(State& st) {
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    const uint32_t bits = static_cast<uint32_t>(NextOf(st) >> 40);
    // Both operands fit a float's 24-bit significand exactly, so all bits set divides 16777215 by
    // itself and gives exactly 1.
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

RandomState SaveOf(const State& st) {
    RandomState out;
    for (size_t i = 0; i < 4; ++i) out.words[i] = st.s[i];
    out.draws = st.draws;
    return out;
}

bool RestoreOf(State& st, const RandomState& saved) {
    if (saved.words == std::array<uint64_t, 4>{}) return false;
    for (size_t i = 0; i < 4; ++i) st.s[i] = saved.words[i];
    // The count travels with the words, so DrawCount continues from the saved figure.
    st.draws = saved.draws;
    return true;
}

}  // namespace

RandomState Random::SaveState() {
    return SaveOf(Shared());
}

bool Random::RestoreState(const RandomState& state) {
    return RestoreOf(Shared(), state);
}

RandomState CosmeticRandom::SaveState() {
    return SaveOf(Cosmetic());
}

bool CosmeticRandom::RestoreState(const RandomState& state) {
    return RestoreOf(Cosmetic(), state);
}

// Not part of RandomState: restoring a generator leaves LastSeed as it was.
static uint64_t& LastSeedValue() {
    static uint64_t seed = kDefaultSeed;
    return seed;
}

// Fresh states also set every draw count back to zero.
void Random::Seed(uint64_t seed) {
    LastSeedValue() = seed;
    Shared() = MakeState(seed);
    Cosmetic() = MakeState(seed ^ kCosmeticSalt);
    Salts() = MakeState(seed ^ kSaltStreamMix);
    Chance() = MakeState(seed ^ kChanceStreamMix);
}

uint64_t Random::LastSeed() {
    return LastSeedValue();
}

uint64_t Random::EntropySeed() {
    try {
        std::random_device device;
        const uint64_t high = device();
        // The first output is held in 64 bits, so shifting it by 32 keeps all its bits and leaves
        // the low half for the second output.
        return (high << 32) ^ device();
    } catch (const std::exception& e) {
        // No entropy source: the launch time still gives every launch its own game.
        Log::Warn("no entropy source ({}); seeding from the clock", e.what());
        return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }
}

uint64_t Random::Next() {
    return NextOf(Shared());
}

uint64_t Random::DrawCount() {
    return Shared().draws;
}

int Random::Range(int minInclusive, int maxExclusive) {
    return RangeOf(Shared(), minInclusive, maxExclusive);
}

float Random::Value() {
    return ValueOf(Shared());
}

// Takes one draw even when both bounds are equal, unlike the integer overload. A Value of 0.5 on
// [2, 5] gives 3.5.
float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

int CosmeticRandom::Range(int minInclusive, int maxExclusive) {
    return RangeOf(Cosmetic(), minInclusive, maxExclusive);
}

float CosmeticRandom::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * ValueOf(Cosmetic());
}

uint64_t CosmeticRandom::DrawCount() {
    return Cosmetic().draws;
}

uint64_t SaltRandom::Next() {
    return NextOf(Salts());
}

uint64_t SaltRandom::DrawCount() {
    return Salts().draws;
}

RandomState SaltRandom::SaveState() {
    return SaveOf(Salts());
}

bool SaltRandom::RestoreState(const RandomState& state) {
    return RestoreOf(Salts(), state);
}

int ChanceRandom::Range(int minInclusive, int maxExclusive) {
    return RangeOf(Chance(), minInclusive, maxExclusive);
}

uint64_t ChanceRandom::DrawCount() {
    return Chance().draws;
}

RandomState ChanceRandom::SaveState() {
    return SaveOf(Chance());
}

bool ChanceRandom::RestoreState(const RandomState& state) {
    return RestoreOf(Chance(), state);
}

}  // namespace engine
