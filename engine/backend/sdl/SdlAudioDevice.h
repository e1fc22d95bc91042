#pragma once
// AudioDevice over SDL's own audio output: 16 voices mixed in SDL's audio callback straight from
// the clips' samples (16-bit stereo at 44.1 kHz; SDL converts to what the hardware takes), so a
// clip is held once, as the game made it, and no mixing library is loaded. A device that fails to
// open leaves the game muted: Open() returns false and the caller installs nothing.
#include <SDL_audio.h>

#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
  public:
    static constexpr int kVoices = 16;

    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open();
    void Close();
    bool isOpen() const { return open_; }
    // Lets the output device go while nothing plays (the loop rests): SDL's audio thread would
    // otherwise wake 43 times a second to mix silence. The next Play opens it again.
    void Suspend();
    bool suspended() const { return suspended_; }

    Voice Play(const AudioClipPtr& clip, float volume) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetMasterVolume(float volume) override;

  private:
    struct Playing {
        AudioClipPtr clip;  // null: the slot is free
        size_t at = 0;      // the next sample
        float volume = 1.0f;
        Voice voice = 0;
    };
    static void Mix(void* self, Uint8* stream, int bytes);
    bool OpenOutput();
    bool Resume();
    bool AnyPlaying() const;  // with the device locked
    bool open_ = false;
    bool suspended_ = false;
    SDL_AudioDeviceID device_ = 0;
    float master_ = 1.0f;  // read by the callback under the device's lock
    Voice nextVoice_ = 1;
    std::array<Playing, kVoices> voices_{};
};

}  // namespace engine
