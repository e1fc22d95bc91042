#pragma once
// Plays a clip on its scene object. isPlaying follows the clip's length on the engine's unscaled
// clock rather than the sound card, so a headless run (virtual clock, dummy or no audio) sees the
// same states as a real one. Stopping, disabling or destroying the source stops its sound.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioSource() = default;
    explicit AudioSource(AudioClipPtr clip, float volume = 1.0f) : clip_(std::move(clip)), volume_(volume) {}

    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr c) { clip_ = std::move(c); }
    float volume() const { return volume_; }
    void SetVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

    // Plays the current clip from its start (a clip still playing on this source is cut).
    void Play();
    // Plays another clip once without changing clip().
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    void Stop();
    bool isPlaying() const;

    void OnDisable() override { Stop(); }

  private:
    void Begin(const AudioClipPtr& clip, float volume);
    AudioClipPtr clip_;
    float volume_ = 1.0f;
    AudioDevice::Voice voice_ = 0;
    double endsAt_ = -1;  // unscaled time at which the sound is over
};

}  // namespace engine
