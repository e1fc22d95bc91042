#pragma once
// The game's short sounds, synthesised in code (no sound files ship): additive tones with
// exponential envelopes, modal "wood" resonances and filtered noise from a fixed hash, so every
// run makes the same samples and nothing draws from the shared random generator. Each clip is
// built on first use and kept; Prepare() builds them all up front (at start-up).
// Lengths live in one table, so a silent stand-in is exactly as long as the sound.
#include "engine/audio/AudioClip.h"

namespace engine {

class Synth {
  public:
    static constexpr int kSampleRate = 44100;

    // A light, bright tick (about 45 ms): a piece lifted off a wooden rack.
    static AudioClipPtr PickUpClick();
    // A short wooden knock (about 150 ms): a piece set down on the table.
    static AudioClipPtr DropKnock();
    // A soft pop (about 70 ms) for buttons.
    static AudioClipPtr ButtonClick();
    // Two bright bell strikes and a shimmer (about 0.6 s): gold received.
    static AudioClipPtr CoinJingle();
    // A rising major arpeggio that settles on a held chord (about 1.5 s): a win.
    static AudioClipPtr WinFanfare();

    static void Prepare();
    // With no audio device nothing would ever be heard: from then on every clip is a silent one of
    // the same length (sources keep their timing), and no samples are synthesised.
    static void SkipSynthesis(bool skip);
    static bool SkippingSynthesis();
};

}  // namespace engine
