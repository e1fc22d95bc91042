/*
 * Builds sound clips, giving each its own id and limiting its samples to [-1, 1]; a silent clip
 * has no samples and stores its length separately.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frames_(samples_.size()),
      rate_(sampleRate > 0 ? sampleRate : 44100) {
    // Atomic, so clips made on several threads still get different ids.
    static std::atomic<uint64_t> next{1};
    id_ = next++;
    for (float& s : samples_) s = std::clamp(s, -1.0f, 1.0f);
}

std::shared_ptr<const AudioClip> AudioClip::Silent(std::string name, size_t frames, int sampleRate) {
    auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<float>{}, sampleRate);
    clip->frames_ = frames;
    return clip;
}

}  // namespace engine
