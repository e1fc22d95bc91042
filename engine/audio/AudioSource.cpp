#include "engine/audio/AudioSource.h"

#include "engine/core/Time.h"

namespace engine {

void AudioSource::Begin(const AudioClipPtr& clip, float volume) {
    Stop();
    if (!clip || !isActiveAndEnabled()) return;
    endsAt_ = Time::unscaledTime() + clip->length();
    if (AudioDevice* d = AudioDevice::Get()) voice_ = d->Play(clip, volume);
}

void AudioSource::Play() {
    Begin(clip_, volume_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    Begin(clip, volume_ * volumeScale);
}

void AudioSource::Stop() {
    // A sound that is over needs no stop (its channel may already play someone else's sound).
    if (voice_ != 0 && isPlaying()) {
        if (AudioDevice* d = AudioDevice::Get()) d->Stop(voice_);
    }
    voice_ = 0;
    endsAt_ = -1;
}

bool AudioSource::isPlaying() const {
    return endsAt_ >= 0 && Time::unscaledTime() < endsAt_;
}

}  // namespace engine
