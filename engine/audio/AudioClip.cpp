#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), rate_(sampleRate > 0 ? sampleRate : 44100) {
    static uint64_t next = 1;
    id_ = next++;
    for (float& s : samples_) s = std::clamp(s, -1.0f, 1.0f);
}

}  // namespace engine
