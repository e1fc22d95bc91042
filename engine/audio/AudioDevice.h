#pragma once
// The sound output the backend provides (SDL_mixer on the desktop). Without an installed device,
// or when the device failed to open, every sound is silent and nothing else changes: sources keep
// their own time (see AudioSource), so the game behaves the same muted or not.
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioDevice {
  public:
    // Identifies one playing of a clip; 0 is "nothing".
    using Voice = uint64_t;

    virtual ~AudioDevice() = default;
    // Starts the clip at a volume in [0, 1]; returns 0 when it cannot be played (no free channel).
    virtual Voice Play(const AudioClipPtr& clip, float volume) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    // Volume of every voice (the settings' sound switch can set 0).
    virtual void SetMasterVolume(float volume) = 0;

    // The installed device or null (silent). Not owned.
    static AudioDevice* Get() { return installed_; }
    static void Install(AudioDevice* device) { installed_ = device; }

  private:
    static inline AudioDevice* installed_ = nullptr;
};

}  // namespace engine
