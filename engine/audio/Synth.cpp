/*
 * Synthesises the game's short sounds as mono samples and keeps each finished clip for the rest of
 * the process. A sound function fills a zeroed buffer, mixes decaying sines, noise bursts, bells
 * or notes into it by addition, and hands it to Finish, which sets the peak and fades the end. The
 * result sits in a function-local static, so the work is done on the first call and later calls
 * return the same shared clip. The g_skip flag is read on every call and selects a silent clip of
 * equal length instead, held in a static of its own.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
namespace {

// Kept as a float so that a sample index divided by it gives fractional seconds, not an integer
// division.
constexpr float kRate = static_cast<float>(Synth::kSampleRate);
constexpr float kTwoPi = 2.0f * math::kPi;

// The clips' lengths, shared by the sounds and their silent stand-ins.
constexpr float kPickUpSeconds = 0.045f;
constexpr float kDropSeconds = 0.15f;
constexpr float kButtonSeconds = 0.07f;
constexpr float kCoinSeconds = 0.6f;
// Must cover the last notes: they start at 0.36 s, are held for 0.9 s and get AddNote's 0.25 s
// release, which ends at 1.51 s. A shorter buffer would cut the release off.
constexpr float kFanfareSeconds = 1.55f;
constexpr float kTurnSeconds = 0.42f;
constexpr float kDrawSeconds = 0.12f;
constexpr float kDiscardSeconds = 0.16f;
constexpr float kOpeningSeconds = 0.45f;
constexpr float kPenaltySeconds = 0.5f;
constexpr float kRefusalSeconds = 0.14f;
constexpr float kRoundEndSeconds = 0.8f;
// The final note ends at 0.54 + 0.35 + 0.25 = 1.14 s, just inside this length.
constexpr float kGameEndSeconds = 1.15f;

// Atomic, so one thread may switch it while another is asking for a clip.
std::atomic<bool> g_skip{false};

size_t Frames(float seconds) {
    return static_cast<size_t>(seconds * kRate);
}

// Starts at zero because the Add functions mix into what is already there.
std::vector<float> Buffer(float seconds) {
    return std::vector<float>(Frames(seconds), 0.0f);
}

AudioClipPtr Quiet(const char* name, float seconds) {
    return AudioClip::Silent(name, Frames(seconds), Synth::kSampleRate);
}

// White noise in [-1, 1] from an integer hash of the sample index: the same on every run.
float HashNoise(uint32_t i) {
    // Unsigned arithmetic wraps on overflow, which the hash relies on; a signed type would make
    // the overflow undefined.
    uint32_t x = i * 0x9E3779B9u + 0x7F4A7C15u;
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    // Maps the 32-bit range onto [-1, 1]: 0 gives -1, and the largest value gives 1.
    return static_cast<float>(x) / 2147483647.5f - 1.0f;
}

// Adds a decaying sine (one resonance of a struck body). tau is the 1/e decay time.
void AddMode(std::vector<float>& out, float start, float freq, float amp, float tau, float attack = 0.002f) {
    // A start past the end of the buffer adds nothing, since the loop then never runs.
    const size_t first = static_cast<size_t>(start * kRate);
    float phase = 0;
    for (size_t i = first; i < out.size(); ++i) {
        const float t = (i - first) / kRate;
        // The linear attack starts from zero, so the strike doesn't begin with a jump. Both tau
        // and attack are divisors and must be above zero.
        const float env = amp * std::exp(-t / tau) * std::min(1.0f, t / attack);
        // After nine decay times the level is e^-9, about 0.0001 of amp, so the rest is not worth
        // computing. With tau 0.004 s the mode stops after 36 ms.
        if (t > tau * 9) break;
        out[i] += env * std::sin(phase);
        phase += kTwoPi * freq / kRate;
    }
}

// Adds a burst of noise shaped by a one-pole low-pass (cutoff) and an exponential decay.
void AddNoise(std::vector<float>& out, float start, float amp, float tau, float cutoff, bool highPass) {
    const size_t first = static_cast<size_t>(start * kRate);
    // Feedback weight of the low-pass: the higher the cutoff, the smaller it is, and the faster
    // the filter follows its input.
    const float a = std::exp(-kTwoPi * cutoff / kRate);
    float low = 0;
    for (size_t i = first; i < out.size(); ++i) {
        const float t = (i - first) / kRate;
        if (t > tau * 9) break;
        // The noise depends on the position in the buffer, not on the burst, so two bursts
        // covering the same samples get identical noise and add up instead of sounding
        // independent.
        const float n = HashNoise(static_cast<uint32_t>(i) + 7919u);
        low = (1 - a) * n + a * low;
        // What the low-pass removes is the high-pass output, so one filter state serves both
        // kinds.
        const float v = highPass ? n - low : low;
        out[i] += amp * std::exp(-t / tau) * std::min(1.0f, t / 0.0005f) * v;
    }
}

// A bell strike: inharmonic partials (as a small bell rings), the high ones dying first.
void AddBell(std::vector<float>& out, float start, float freq, float amp) {
    static constexpr float ratios[] = {1.0f, 2.0f, 2.76f, 5.40f};
    static constexpr float amps[] = {1.0f, 0.45f, 0.3f, 0.12f};
    // The top partial is dropped after 9 * 0.035 = 0.315 s, while the fundamental could ring for
    // 1.8 s. In the clips here the buffer ends first, and the fade in Finish closes it.
    static constexpr float taus[] = {0.20f, 0.13f, 0.08f, 0.035f};
    for (int k = 0; k < 4; ++k) AddMode(out, start, freq * ratios[k], amp * amps[k], taus[k], 0.001f);
}

// A brass-like note: harmonics falling off as 1/k, a quick attack, a held level and a release,
// with a gentle vibrato once the note has settled.
void AddNote(std::vector<float>& out, float start, float length, float freq, float amp, float vibrato) {
    const size_t first = static_cast<size_t>(start * kRate);
    // The extra 0.25 s is room for the release, which has fallen to about 3% of its level by then.
    // Successive notes therefore overlap slightly.
    const size_t count = static_cast<size_t>((length + 0.25f) * kRate);
    float phase = 0;
    for (size_t j = 0; j < count && first + j < out.size(); ++j) {
        const float t = j / kRate;
        float env = std::min(1.0f, t / 0.015f);
        // Settles from full level to 0.7 with a time constant of 80 ms, which gives the note its
        // accent at the start.
        env *= 0.7f + 0.3f * std::exp(-t / 0.08f);
        if (t > length) env *= std::exp(-(t - length) / 0.07f);
        // The vibrato is absent for the first 0.15 s and reaches full depth at 0.35 s. A depth of
        // 0.004 on 1046.5 Hz swings the pitch by about 4 Hz either way, 5.5 times a second.
        const float vib = 1.0f + vibrato * std::sin(kTwoPi * 5.5f * t) * math::Clamp01((t - 0.15f) / 0.2f);
        // The phase is accumulated step by step because the frequency varies; computing it as
        // frequency times t would distort the pitch as t grows.
        phase += kTwoPi * freq * vib / kRate;
        float v = 0;
        // Multiples of one phase keep the harmonics locked together through the vibrato. The
        // second is lifted from 0.5 to 0.6.
        for (int k = 1; k <= 6; ++k) v += std::sin(phase * k) / k * (k == 2 ? 1.2f : 1.0f);
        out[first + j] += amp * env * v;
    }
}

// Scales to a common peak and fades the last milliseconds so no clip ends in a click.
AudioClipPtr Finish(const char* name, std::vector<float> s, float peak) {
    // Amplitudes in the buffer matter only relative to each other and may exceed 1, because the
    // loudest sample is scaled to peak. An all-zero buffer gets gain 0 rather than a division by
    // zero.
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    const float g = m > 0 ? peak / m : 0.0f;
    // Limited to the clip's size, so a clip shorter than 5 ms fades over its whole length.
    const size_t fade = std::min(s.size(), static_cast<size_t>(0.005f * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        float k = g;
        const size_t left = s.size() - i;
        // Using left - 1 brings the very last sample to exactly zero. With a fade of 220 samples
        // the factors run from 219/220 down to 0.
        if (left <= fade) k *= static_cast<float>(left - 1) / fade;
        s[i] *= k;
    }
    return std::make_shared<const AudioClip>(name, std::move(s), Synth::kSampleRate);
}

// A clip made once by make() (each caller passes its own lambda, so each has its own clip), or
// its silent stand-in while synthesis is skipped.
template <typename Make>
AudioClipPtr Built(const char* name, float seconds, Make make) {
    // Checked before the real clip's static is reached, so skipping never triggers synthesis. The
    // two statics are independent, and switching the flag back returns the clip built earlier, if
    // there is one.
    if (g_skip) {
        static const AudioClipPtr quiet = Quiet(name, seconds);
        return quiet;
    }
    // The statics belong to the type of Make, not to the name. Two calls passing the same callable
    // type, such as a plain function pointer, would share the first one's clip.
    static const AudioClipPtr clip = make();
    return clip;
}

}  // namespace

AudioClipPtr Synth::PickUpClick() {
    if (g_skip) {
        static const AudioClipPtr quiet = Quiet("pick-up", kPickUpSeconds);
        return quiet;
    }
    static const AudioClipPtr clip = [] {
        auto s = Buffer(kPickUpSeconds);
        AddNoise(s, 0, 0.6f, 0.003f, 3000.0f, true);
        AddMode(s, 0, 2300.0f, 0.5f, 0.007f, 0.0005f);
        AddMode(s, 0, 3450.0f, 0.3f, 0.004f, 0.0005f);
        AddMode(s, 0, 1250.0f, 0.2f, 0.010f, 0.0005f);
        return Finish("pick-up", std::move(s), 0.6f);
    }();
    return clip;
}

AudioClipPtr Synth::DropKnock() {
    if (g_skip) {
        static const AudioClipPtr quiet = Quiet("drop", kDropSeconds);
        return quiet;
    }
    static const AudioClipPtr clip = [] {
        auto s = Buffer(kDropSeconds);
        // A wooden block's first modes; the fundamental sags a little right after the strike.
        const size_t n = s.size();
        float phase = 0;
        for (size_t i = 0; i < n; ++i) {
            const float t = i / kRate;
            // The pitch starts at 205 * 1.12 = 229.6 Hz and is down to about 214 Hz after 10 ms.
            const float f = 205.0f * (1.0f + 0.12f * std::exp(-t / 0.01f));
            phase += kTwoPi * f / kRate;
            s[i] += std::exp(-t / 0.035f) * std::min(1.0f, t / 0.001f) * std::sin(phase);
        }
        AddMode(s, 0, 455.0f, 0.55f, 0.022f, 0.001f);
        AddMode(s, 0, 830.0f, 0.35f, 0.014f, 0.001f);
        AddMode(s, 0, 1340.0f, 0.18f, 0.008f, 0.001f);
        AddNoise(s, 0, 0.5f, 0.004f, 1800.0f, false);
        return Finish("drop", std::move(s), 0.8f);
    }();
    return clip;
}

AudioClipPtr Synth::ButtonClick() {
    if (g_skip) {
        static const AudioClipPtr quiet = Quiet("button", kButtonSeconds);
        return quiet;
    }
    static const AudioClipPtr clip = [] {
        auto s = Buffer(kButtonSeconds);
        float phase = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = i / kRate;
            // Runs from 1400 Hz towards 700 Hz, passing about 958 Hz at 12 ms.
            const float f = 700.0f + 700.0f * std::exp(-t / 0.012f);  // a quick downward sweep: a "pop"
            phase += kTwoPi * f / kRate;
            const float env = std::exp(-t / 0.016f) * std::min(1.0f, t / 0.001f);
            s[i] += env * (std::sin(phase) + 0.25f * std::sin(2 * phase));
        }
        AddNoise(s, 0, 0.15f, 0.002f, 4000.0f, true);
        return Finish("button", std::move(s), 0.55f);
    }();
    return clip;
}

AudioClipPtr Synth::CoinJingle() {
    if (g_skip) {
        static const AudioClipPtr quiet = Quiet("coin", kCoinSeconds);
        return quiet;
    }
    static const AudioClipPtr clip = [] {
        auto s = Buffer(kCoinSeconds);
        AddBell(s, 0.0f, 987.77f, 0.8f);    // B5
        AddBell(s, 0.085f, 1318.5f, 1.0f);  // E6
        AddBell(s, 0.17f, 1661.2f, 0.35f);  // G#6, a softer shimmer
        // Starts together with the second strike to give it a brighter edge.
        AddNoise(s, 0.085f, 0.06f, 0.02f, 6000.0f, true);
        return Finish("coin", std::move(s), 0.7f);
    }();
    return clip;
}

AudioClipPtr Synth::WinFanfare() {
    if (g_skip) {
        static const AudioClipPtr quiet = Quiet("fanfare", kFanfareSeconds);
        return quiet;
    }
    static const AudioClipPtr clip = [] {
        auto s = Buffer(kFanfareSeconds);
        constexpr float C5 = 523.25f, E5 = 659.26f, G5 = 783.99f, C6 = 1046.5f;
        AddNote(s, 0.00f, 0.11f, C5, 0.6f, 0);
        AddNote(s, 0.12f, 0.11f, E5, 0.6f, 0);
        AddNote(s, 0.24f, 0.11f, G5, 0.6f, 0);
        // The held top note over a quieter major chord.
        AddNote(s, 0.36f, 0.9f, C6, 0.7f, 0.004f);
        AddNote(s, 0.36f, 0.9f, C5, 0.25f, 0);
        AddNote(s, 0.36f, 0.9f, E5, 0.22f, 0);
        AddNote(s, 0.36f, 0.9f, G5, 0.22f, 0);
        AddBell(s, 0.36f, 2093.0f, 0.15f);  // a sparkle on the landing
        return Finish("fanfare", std::move(s), 0.75f);
    }();
    return clip;
}

AudioClipPtr Synth::TurnChime() {
    return Built("turn", kTurnSeconds, [] {
        auto s = Buffer(kTurnSeconds);
        AddBell(s, 0.0f, 659.26f, 0.7f);   // E5
        // This strike has only 0.3 s left in the clip, when its fundamental is still at about 22%,
        // so it is the fade in Finish that ends it without a click.
        AddBell(s, 0.12f, 987.77f, 0.8f);  // B5
        return Finish("turn", std::move(s), 0.5f);
    });
}

AudioClipPtr Synth::DrawSlide() {
    return Built("draw", kDrawSeconds, [] {
        auto s = Buffer(kDrawSeconds);
        // A piece slid off the stock: a soft band of noise, then the tick of it landing.
        AddNoise(s, 0.0f, 0.35f, 0.03f, 2500.0f, false);
        // By 0.07 s the noise has decayed to about a tenth, so the tick stands out clearly.
        AddMode(s, 0.07f, 1900.0f, 0.5f, 0.006f, 0.0005f);
        AddMode(s, 0.07f, 2900.0f, 0.25f, 0.004f, 0.0005f);
        return Finish("draw", std::move(s), 0.45f);
    });
}

AudioClipPtr Synth::DiscardKnock() {
    return Built("discard", kDiscardSeconds, [] {
        auto s = Buffer(kDiscardSeconds);
        AddMode(s, 0, 160.0f, 1.0f, 0.04f, 0.001f);
        AddMode(s, 0, 370.0f, 0.5f, 0.02f, 0.001f);
        AddMode(s, 0, 690.0f, 0.25f, 0.012f, 0.001f);
        AddNoise(s, 0, 0.4f, 0.005f, 1200.0f, false);
        return Finish("discard", std::move(s), 0.7f);
    });
}

AudioClipPtr Synth::OpeningFlourish() {
    return Built("opening", kOpeningSeconds, [] {
        auto s = Buffer(kOpeningSeconds);
        AddBell(s, 0.00f, 783.99f, 0.6f);  // G5
        AddBell(s, 0.07f, 987.77f, 0.6f);  // B5
        AddBell(s, 0.14f, 1174.7f, 0.8f);  // D6
        return Finish("opening", std::move(s), 0.55f);
    });
}

AudioClipPtr Synth::PenaltyBuzz() {
    return Built("penalty", kPenaltySeconds, [] {
        auto s = Buffer(kPenaltySeconds);
        // Two low notes a semitone apart going down, with a rough edge (odd harmonics).
        for (const auto& [start, freq] : {std::pair{0.0f, 233.08f}, std::pair{0.2f, 220.0f}}) {
            // The second note starts at 0.2 s while the first runs to 0.22 s, so they overlap by
            // 20 ms. Each has its own phase, starting from zero.
            const size_t first = static_cast<size_t>(start * kRate);
            const size_t count = static_cast<size_t>(0.22f * kRate);
            float phase = 0;
            for (size_t j = 0; j < count && first + j < s.size(); ++j) {
                const float t = j / kRate;
                const float env = std::min(1.0f, t / 0.01f) * std::exp(-t / 0.12f);
                phase += kTwoPi * freq / kRate;
                s[first + j] +=
                    env * (std::sin(phase) + 0.4f * std::sin(3 * phase) + 0.2f * std::sin(5 * phase));
            }
        }
        return Finish("penalty", std::move(s), 0.6f);
    });
}

AudioClipPtr Synth::RefusalBonk() {
    return Built("refusal", kRefusalSeconds, [] {
        auto s = Buffer(kRefusalSeconds);
        float phase = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = i / kRate;
            // Bends from 300 Hz towards 180 Hz and is at about 224 Hz after 20 ms.
            const float f = 180.0f + 120.0f * std::exp(-t / 0.02f);  // a short downward bend
            phase += kTwoPi * f / kRate;
            s[i] += std::exp(-t / 0.04f) * std::min(1.0f, t / 0.002f) *
                    (std::sin(phase) + 0.3f * std::sin(2 * phase));
        }
        return Finish("refusal", std::move(s), 0.55f);
    });
}

AudioClipPtr Synth::RoundEndChord() {
    return Built("round-end", kRoundEndSeconds, [] {
        auto s = Buffer(kRoundEndSeconds);
        constexpr float F4 = 349.23f, A4 = 440.0f, C5 = 523.25f;
        AddNote(s, 0.0f, 0.45f, F4, 0.3f, 0);
        AddNote(s, 0.0f, 0.45f, A4, 0.25f, 0);
        AddNote(s, 0.0f, 0.45f, C5, 0.25f, 0);
        AddBell(s, 0.05f, 1396.9f, 0.25f);  // F6
        return Finish("round-end", std::move(s), 0.5f);
    });
}

AudioClipPtr Synth::GameEndCadence() {
    return Built("game-end", kGameEndSeconds, [] {
        auto s = Buffer(kGameEndSeconds);
        constexpr float G4 = 392.0f, E4 = 329.63f, D4 = 293.66f, C4 = 261.63f;
        AddNote(s, 0.00f, 0.16f, G4, 0.5f, 0);
        AddNote(s, 0.18f, 0.16f, E4, 0.5f, 0);
        AddNote(s, 0.36f, 0.16f, D4, 0.5f, 0);
        AddNote(s, 0.54f, 0.35f, C4, 0.55f, 0.003f);
        return Finish("game-end", std::move(s), 0.55f);
    });
}

void Synth::SkipSynthesis(bool skip) {
    // Affects later requests only; clips already handed out stay as they are. Set it before
    // Prepare, or the real sounds are synthesised anyway.
    g_skip = skip;
}

bool Synth::SkippingSynthesis() {
    return g_skip;
}

// The returned clips can be dropped because the statics keep them. A sound left out of this list
// still works, but is built on its first request, at the moment it should play.
void Synth::Prepare() {
    PickUpClick();
    DropKnock();
    ButtonClick();
    CoinJingle();
    WinFanfare();
    TurnChime();
    DrawSlide();
    DiscardKnock();
    OpeningFlourish();
    PenaltyBuzz();
    RefusalBonk();
    RoundEndChord();
    GameEndCadence();
}

}  // namespace engine
