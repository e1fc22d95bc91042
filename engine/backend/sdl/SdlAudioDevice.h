#pragma once
// AudioDevice over SDL_mixer: 16 mixing channels; clips are converted once to the device format
// (cached by clip id, released when the clip is gone). A device that fails to open leaves the
// game muted: Open() returns false and the caller installs nothing.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioDevice final : public AudioDevice {
  public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open();
    void Close();
    bool isOpen() const { return open_; }
    // Lets the output device go while nothing plays (the loop rests): SDL's audio thread would
    // otherwise wake 43 times a second to mix silence. The next Play opens it again; converted
    // clips are kept.
    void Suspend();
    bool suspended() const { return suspended_; }

    Voice Play(const AudioClipPtr& clip, float volume) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetMasterVolume(float volume) override;

  private:
    struct Cached {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* Chunk(const AudioClipPtr& clip);
    void Prune();
    int ChannelOf(Voice v) const;
    bool OpenMixer();
    bool Resume();
    bool open_ = false;
    bool suspended_ = false;
    float master_ = 1.0f;
    Voice nextVoice_ = 1;
    std::vector<Voice> channelVoice_;
    std::vector<float> channelVolume_;  // volume asked for, before the master volume
    std::unordered_map<uint64_t, Cached> chunks_;
};

}  // namespace engine
