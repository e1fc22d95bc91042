#pragma once
// The game's short sounds, synthesised in code (no sound files ship): additive tones with
// exponential envelopes, modal "wood" resonances and filtered noise from a fixed hash, so every
// run makes the same samples and nothing draws from the shared random generator. Each clip is
// built on first use and kept (the game asks for each when a scene or a cue first needs it);
// Prepare() builds them all up front.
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

    // The table's cues, each short enough not to hold up play:
    // Two soft ascending bell notes (about 0.4 s): the user's turn begins.
    static AudioClipPtr TurnChime();
    // A soft slide and a tick (about 0.12 s): a computer player draws a tile.
    static AudioClipPtr DrawSlide();
    // A duller knock than a dropped piece (about 0.16 s): a computer player discards.
    static AudioClipPtr DiscardKnock();
    // A quick rising triad (about 0.45 s): a player opens.
    static AudioClipPtr OpeningFlourish();
    // Two falling, buzzing tones (about 0.5 s): a penalty.
    static AudioClipPtr PenaltyBuzz();
    // A short low "bonk" (about 0.14 s): a move that is not allowed.
    static AudioClipPtr RefusalBonk();
    // A soft major chord with a bell on top (about 0.8 s): a round ends.
    static AudioClipPtr RoundEndChord();
    // A falling cadence that comes to rest (about 1.1 s): a game ends without the user winning it.
    static AudioClipPtr GameEndCadence();

    static void Prepare();
    // With no audio device nothing would ever be heard: from then on every clip is a silent one of
    // the same length (sources keep their timing), and no samples are synthesised.
    static void SkipSynthesis(bool skip);
    static bool SkippingSynthesis();
};

}  // namespace engine
