#pragma once
// A short sound held in memory: mono float samples in [-1, 1] at a sample rate. Clips are made in
// code (see Synth) and shared between the sources that play them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = 44100);
    // A silent clip of a given length and no samples (what a game with no audio device needs:
    // sources still play for the clip's length, and nothing is synthesised).
    static std::shared_ptr<const AudioClip> Silent(std::string name, size_t frames, int sampleRate = 44100);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return rate_; }
    // Length in seconds.
    float length() const { return rate_ > 0 ? static_cast<float>(frames_) / rate_ : 0.0f; }
    // Unique per clip in the process (the audio device caches converted sound by it).
    uint64_t id() const { return id_; }

  private:
    std::string name_;
    std::vector<float> samples_;
    size_t frames_ = 0;  // the length in samples (a silent clip has frames but no samples)
    int rate_;
    uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
