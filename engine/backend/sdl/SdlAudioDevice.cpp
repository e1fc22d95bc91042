/*
 * Plays clips by mixing them sample by sample inside SDL's audio callback, which runs on SDL's own
 * thread. The game's calls and that callback share the voice slots and the master volume, so while
 * a device is open the game touches them only under the device lock. Open must succeed before Play
 * does anything. After that the output may be closed by Suspend and reopened by the next Play,
 * while the audio subsystem stays initialised until Close.
 */
#include "engine/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kRate = 44100;
// At 44100 frames a second, 1024 frames last about 23 ms, so a new sound can wait about that long
// for the next callback.
constexpr int kFramesPerCallback = 1024;

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

bool SdlAudioDevice::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("no audio ({}); the game is muted", SDL_GetError());
        return false;
    }
    if (!OpenOutput()) {
        // Balances the SDL_InitSubSystem above, since Close does nothing while open_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    return true;
}

bool SdlAudioDevice::OpenOutput() {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kFramesPerCallback;
    want.callback = &SdlAudioDevice::Mix;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts what is mixed here to the hardware's format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Warn("cannot open the audio device ({}); the game is muted", SDL_GetError());
        return false;
    }
    // SDL opens a device paused; without this call the callback would never run.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// SDL holds the device lock while it runs this callback, so nothing here locks.
void SdlAudioDevice::Mix(void* self, Uint8* stream, int bytes) {
    auto& d = *static_cast<SdlAudioDevice*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int frames = bytes / static_cast<int>(2 * sizeof(int16_t));
    for (int i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (Playing& p : d.voices_) {
            if (!p.clip) continue;
            const std::vector<float>& s = p.clip->samples();
            if (p.at >= s.size()) continue;
            sum += std::clamp(s[p.at++], -1.0f, 1.0f) * p.volume;
        }
        // The sum is clamped after the master volume is applied: two voices at 0.8 with master 1
        // give 1.6, written as 32767 instead of wrapping round.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(sum * d.master_, -1.0f, 1.0f) * 32767.0f));
        out[2 * i] = v;
        out[2 * i + 1] = v;
    }
    // A finished clip is let go on the next Play or IsPlaying, outside the callback.
}

bool SdlAudioDevice::AnyPlaying() const {
    for (const Playing& p : voices_)
        if (p.clip && p.at < p.clip->samples().size()) return true;
    return false;
}

void SdlAudioDevice::Suspend() {
    if (!open_ || suspended_) return;
    SDL_LockAudioDevice(device_);
    const bool busy = AnyPlaying();
    SDL_UnlockAudioDevice(device_);
    if (busy) return;
    // Closing waits for the callback to finish, so the slots can then be cleared without a lock.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    for (Playing& p : voices_) p = Playing{};  // the clips go with the device
    suspended_ = true;
}

bool SdlAudioDevice::Resume() {
    if (!suspended_) return true;
    if (!OpenOutput()) return false;  // muted until a later sound opens it
    suspended_ = false;
    return true;
}

void SdlAudioDevice::Close() {
    if (!open_) return;
    // The device is already 0 when suspended, but the subsystem must still be quit below.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    for (Playing& p : voices_) p = Playing{};
    suspended_ = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

AudioDevice::Voice SdlAudioDevice::Play(const AudioClipPtr& clip, float volume) {
    if (!open_ || !clip || clip->samples().empty() || !Resume()) return 0;
    SDL_LockAudioDevice(device_);
    Playing* slot = nullptr;
    // The scan goes on past the first free slot so that each finished clip is released.
    for (Playing& p : voices_) {
        if (p.clip && p.at >= p.clip->samples().size()) p = Playing{};  // finished
        if (!p.clip && !slot) slot = &p;
    }
    Voice v = 0;
    if (slot) {  // every voice busy: this sound is skipped
        // Numbers start at 1 because 0 means no sound, and an old number does not match a later
        // sound in the same slot.
        v = nextVoice_++;
        *slot = Playing{clip, 0, std::clamp(volume, 0.0f, 1.0f), v};
    }
    SDL_UnlockAudioDevice(device_);
    return v;
}

void SdlAudioDevice::Stop(Voice voice) {
    if (!open_ || suspended_ || !voice) return;
    SDL_LockAudioDevice(device_);
    for (Playing& p : voices_)
        if (p.voice == voice) p = Playing{};
    SDL_UnlockAudioDevice(device_);
}

bool SdlAudioDevice::IsPlaying(Voice voice) const {
    if (!open_ || suspended_ || !voice) return false;
    SDL_LockAudioDevice(device_);
    bool playing = false;
    for (const Playing& p : voices_)
        if (p.voice == voice && p.clip && p.at < p.clip->samples().size()) playing = true;
    SDL_UnlockAudioDevice(device_);
    return playing;
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    if (open_ && !suspended_) SDL_LockAudioDevice(device_);
    master_ = v;
    if (open_ && !suspended_) SDL_UnlockAudioDevice(device_);
}

}  // namespace engine
