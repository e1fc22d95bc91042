// The synthesised sounds have the character they are named for, and audio sources play through
// the installed device while keeping their own time (so muted and headless runs behave the same).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Power of one frequency in a stretch of samples (Goertzel).
double PowerAt(const std::vector<float>& s, size_t from, size_t to, double freq, int rate) {
    const double k = 2 * std::cos(2 * 3.14159265358979 * freq / rate);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < to && i < s.size(); ++i) {
        const double v = s[i] + k * s1 - s2;
        s2 = s1;
        s1 = v;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

double ZeroCrossingsPerSecond(const AudioClip& c) {
    int n = 0;
    for (size_t i = 1; i < c.samples().size(); ++i) n += (c.samples()[i - 1] < 0) != (c.samples()[i] < 0);
    return n / c.length();
}

TEST(SynthTest, ClipsAreShortCleanAndShapedAsNamed) {
    struct Case {
        const char* name;
        AudioClipPtr clip;
        float maxLength;
    };
    const Case cases[] = {
        {"pick-up", Synth::PickUpClick(), 0.06f},    {"drop", Synth::DropKnock(), 0.2f},
        {"button", Synth::ButtonClick(), 0.1f},      {"coin", Synth::CoinJingle(), 0.7f},
        {"fanfare", Synth::WinFanfare(), 1.6f},      {"turn", Synth::TurnChime(), 0.5f},
        {"draw", Synth::DrawSlide(), 0.15f},         {"discard", Synth::DiscardKnock(), 0.2f},
        {"opening", Synth::OpeningFlourish(), 0.5f}, {"penalty", Synth::PenaltyBuzz(), 0.6f},
        {"refusal", Synth::RefusalBonk(), 0.2f},     {"round-end", Synth::RoundEndChord(), 0.9f},
        {"game-end", Synth::GameEndCadence(), 1.2f}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.clip) << c.name;
        const auto& s = c.clip->samples();
        EXPECT_EQ(c.clip->sampleRate(), Synth::kSampleRate);
        EXPECT_GT(c.clip->length(), 0.02f) << c.name;
        EXPECT_LE(c.clip->length(), c.maxLength) << c.name;
        float peak = 0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v)) << c.name;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.4f) << c.name;
        EXPECT_LE(peak, 0.85f) << c.name;  // headroom when several sounds mix
        // No click at either end.
        EXPECT_LT(std::fabs(s.front()), 0.05f) << c.name;
        EXPECT_LT(std::fabs(s.back()), 0.01f) << c.name;
    }
    // Every clip has a name of its own (the table's cues are told apart by it).
    for (const Case& a : cases)
        for (const Case& b : cases)
            if (&a != &b) {
                EXPECT_NE(a.clip->name(), b.clip->name());
            }
    // The penalty and the refusal are low; the turn's chime is bright.
    EXPECT_LT(ZeroCrossingsPerSecond(*Synth::PenaltyBuzz()), ZeroCrossingsPerSecond(*Synth::TurnChime()) / 2);
    EXPECT_LT(ZeroCrossingsPerSecond(*Synth::RefusalBonk()), ZeroCrossingsPerSecond(*Synth::TurnChime()) / 2);
    // The knock is a low, wooden sound; the pick-up tick is bright.
    EXPECT_LT(ZeroCrossingsPerSecond(*Synth::DropKnock()), ZeroCrossingsPerSecond(*Synth::PickUpClick()) / 3);
    // The coin's second strike is an E6; the fanfare holds a C6 after its arpeggio.
    const auto& coin = Synth::CoinJingle()->samples();
    const size_t strike = static_cast<size_t>(0.1 * Synth::kSampleRate);
    EXPECT_GT(PowerAt(coin, strike, strike + 4096, 1318.5, Synth::kSampleRate),
              20 * PowerAt(coin, strike, strike + 4096, 1200.0, Synth::kSampleRate));
    const auto& fan = Synth::WinFanfare()->samples();
    const size_t held = static_cast<size_t>(0.8 * Synth::kSampleRate);
    EXPECT_GT(PowerAt(fan, held, held + 8192, 1046.5, Synth::kSampleRate),
              20 * PowerAt(fan, held, held + 8192, 1108.7, Synth::kSampleRate));
}

class FakeDevice : public AudioDevice {
  public:
    struct Played {
        AudioClipPtr clip;
        float volume;
    };
    Voice Play(const AudioClipPtr& clip, float volume) override {
        played.push_back({clip, volume});
        return ++last;
    }
    void Stop(Voice v) override { stopped.push_back(v); }
    bool IsPlaying(Voice) const override { return false; }
    void SetMasterVolume(float) override {}
    std::vector<Played> played;
    std::vector<Voice> stopped;
    Voice last = 0;
};

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Get().Shutdown();
        Time::Reset();
        Time::SetVirtual(true, 0.05f);
        Engine::Get().RegisterScene(0, "audio", [](Scene&) {});
        Engine::Get().LoadScene(0);
    }
    void TearDown() override {
        AudioDevice::Install(nullptr);
        Engine::Get().Shutdown();
        Time::SetVirtual(true, 1.0f / 60.0f);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Tick();
    }
    AudioClipPtr TenthOfASecond() {
        return std::make_shared<AudioClip>("t", std::vector<float>(4410, 0.1f), 44100);
    }
};

TEST_F(AudioSourceTest, PlaysThroughTheDeviceAndEndsWithTheClip) {
    FakeDevice dev;
    AudioDevice::Install(&dev);
    auto& src = Engine::Get().ActiveScene()->Create("s").AddComponent<AudioSource>(TenthOfASecond(), 0.5f);
    EXPECT_FALSE(src.isPlaying());
    src.Play();
    ASSERT_EQ(dev.played.size(), 1u);
    EXPECT_EQ(dev.played[0].clip, src.clip());
    EXPECT_FLOAT_EQ(dev.played[0].volume, 0.5f);
    EXPECT_TRUE(src.isPlaying());
    Frames(1);
    EXPECT_TRUE(src.isPlaying());
    Frames(2);  // 0.15 s later
    EXPECT_FALSE(src.isPlaying());

    // Playing again cuts the previous sound; a one-shot scales the volume and keeps the clip.
    src.Play();
    src.PlayOneShot(Synth::ButtonClick(), 0.5f);
    EXPECT_EQ(dev.stopped, (std::vector<AudioDevice::Voice>{2}));
    EXPECT_FLOAT_EQ(dev.played.back().volume, 0.25f);
    EXPECT_EQ(dev.played.back().clip, Synth::ButtonClick());
    EXPECT_NE(src.clip(), Synth::ButtonClick());
    src.Stop();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(dev.stopped.back(), 3u);

    // Hiding the object stops its sound; a hidden source does not start one.
    src.Play();
    src.gameObject()->SetActive(false);
    EXPECT_EQ(dev.stopped.back(), 4u);
    EXPECT_FALSE(src.isPlaying());
    const size_t before = dev.played.size();
    src.Play();
    EXPECT_EQ(dev.played.size(), before);
}

TEST_F(AudioSourceTest, WithoutADeviceSoundIsSilentButKeepsTime) {
    AudioDevice::Install(nullptr);
    auto& src = Engine::Get().ActiveScene()->Create("s").AddComponent<AudioSource>(TenthOfASecond());
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    Frames(3);
    EXPECT_FALSE(src.isPlaying());
    src.SetClip(nullptr);
    src.Play();  // no clip: nothing, no crash
    EXPECT_FALSE(src.isPlaying());
}

}  // namespace

namespace {

// With no audio device nothing is synthesised: every clip is a silent stand-in of exactly the
// sound's length, so sources keep the same timing as in a game with sound.
TEST(SynthTest, SkippingSynthesisGivesSilentClipsOfTheSameLengths) {
    using Maker = AudioClipPtr (*)();
    const Maker makers[] = {&Synth::PickUpClick,   &Synth::DropKnock,    &Synth::ButtonClick,
                            &Synth::CoinJingle,    &Synth::WinFanfare,   &Synth::TurnChime,
                            &Synth::DrawSlide,     &Synth::DiscardKnock, &Synth::OpeningFlourish,
                            &Synth::PenaltyBuzz,   &Synth::RefusalBonk,  &Synth::RoundEndChord,
                            &Synth::GameEndCadence};
    std::vector<AudioClipPtr> sounds;
    for (Maker m : makers) sounds.push_back(m());
    Synth::SkipSynthesis(true);
    for (size_t i = 0; i < sounds.size(); ++i) {
        const AudioClipPtr quiet = makers[i]();
        ASSERT_NE(quiet, nullptr);
        EXPECT_NE(quiet, sounds[i]);
        EXPECT_TRUE(quiet->samples().empty()) << sounds[i]->name();
        EXPECT_FALSE(sounds[i]->samples().empty()) << sounds[i]->name();
        EXPECT_EQ(quiet->length(), sounds[i]->length()) << sounds[i]->name();
        EXPECT_EQ(quiet->name(), sounds[i]->name());
    }
    Synth::SkipSynthesis(false);
    EXPECT_EQ(Synth::PickUpClick(), sounds[0]);
}

}  // namespace
