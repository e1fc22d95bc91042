#pragma once
// An audio device that plays nothing and keeps the names of the clips it was handed, in order:
// tests install it to see which sounds an event made.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace testsupport {

class RecordingAudioDevice : public engine::AudioDevice {
  public:
    Voice Play(const engine::AudioClipPtr& clip, float) override {
        played.push_back(clip ? clip->name() : "");
        return ++last;
    }
    void Stop(Voice) override {}
    bool IsPlaying(Voice) const override { return false; }
    void SetMasterVolume(float) override {}
    std::vector<std::string> played;
    Voice last = 0;
};

}  // namespace testsupport
