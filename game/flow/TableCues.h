#pragma once
// The table's short sound cues: the user's turn beginning, a computer player drawing, discarding
// and opening, a penalty, a refused move, a round's and a game's end, the user's win and the
// table's buttons. Each plays its synthesised clip once on the audio device, only while sounds
// are on (GameManager::SoundsOn); without a device nothing plays and nothing is synthesised for
// it. No cue draws from any random generator, so a game plays the same with sounds on or off.
#include "engine/audio/AudioClip.h"

namespace okey {

enum class TableCue : int {
    UserTurn = 0,
    ComputerDraw,
    ComputerDiscard,
    Opening,
    Penalty,
    Refusal,
    RoundEnd,
    GameEnd,
    Win,
    Button,
};

class TableCues {
  public:
    static constexpr float kVolume = 0.7f;

    // Plays the cue when sounds are on and a device is installed.
    static void Play(TableCue cue);
    // Whether sounds play: true without a profile store, else the profile's setting.
    static bool SoundsOn();
    // The clip a cue plays.
    static engine::AudioClipPtr ClipOf(TableCue cue);
};

}  // namespace okey
