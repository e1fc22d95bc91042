#pragma once
// The menu's sounds: one audio source and a list of clips, played only while the profile's sound
// setting is on.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

namespace okey {

class SoundController : public engine::Component {
  public:
    static constexpr int GoldGiftSound = 0;
    static constexpr int ButtonSound = 1;

    engine::AudioSource* SoundPlayer = nullptr;
    std::vector<engine::AudioClipPtr> Sounds;  // [GoldGiftSound], [ButtonSound]

    // Plays Sounds[index] when the profile's sounds are on; an index without a clip plays nothing.
    void PlaySound(int index);
};

}  // namespace okey
