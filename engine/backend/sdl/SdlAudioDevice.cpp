#include "engine/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 16;

void Put16(std::vector<Uint8>& b, uint16_t v) {
    b.push_back(static_cast<Uint8>(v));
    b.push_back(static_cast<Uint8>(v >> 8));
}
void Put32(std::vector<Uint8>& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v));
    Put16(b, static_cast<uint16_t>(v >> 16));
}

// A 16-bit mono WAV image of the clip; SDL_mixer converts it to the device's format on load.
std::vector<Uint8> Wav(const AudioClip& clip) {
    const uint32_t n = static_cast<uint32_t>(clip.samples().size());
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate());
    std::vector<Uint8> b;
    b.reserve(44 + n * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    Put32(b, 36 + n * 2);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, rate);
    Put32(b, rate * 2);
    Put16(b, 2);
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, n * 2);
    for (float s : clip.samples())
        Put16(b, static_cast<uint16_t>(
                     static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    return b;
}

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
    if (!OpenMixer()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channelVoice_.assign(kChannels, 0);
    channelVolume_.assign(kChannels, 1.0f);
    open_ = true;
    return true;
}

bool SdlAudioDevice::OpenMixer() {
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warn("cannot open the audio device ({}); the game is muted", Mix_GetError());
        return false;
    }
    Mix_AllocateChannels(kChannels);
    return true;
}

void SdlAudioDevice::Suspend() {
    if (!open_ || suspended_) return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (Mix_Playing(ch)) return;
    Mix_CloseAudio();
    suspended_ = true;
}

bool SdlAudioDevice::Resume() {
    if (!suspended_) return true;
    if (!OpenMixer()) return false;  // muted until a later sound opens it
    suspended_ = false;
    std::fill(channelVoice_.begin(), channelVoice_.end(), Voice{0});
    return true;
}

void SdlAudioDevice::Close() {
    if (!open_) return;
    if (!suspended_) Mix_HaltChannel(-1);
    for (auto& [id, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    if (!suspended_) Mix_CloseAudio();
    suspended_ = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SdlAudioDevice::Prune() {
    // A chunk may be freed once its clip is gone and no channel is still playing it.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool inUse = !it->second.clip.expired();
        for (int ch = 0; !inUse && ch < kChannels; ++ch)
            inUse = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk;
        if (inUse) {
            ++it;
        } else {
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        }
    }
}

Mix_Chunk* SdlAudioDevice::Chunk(const AudioClipPtr& clip) {
    if (auto it = chunks_.find(clip->id()); it != chunks_.end()) return it->second.chunk;
    Prune();
    const std::vector<Uint8> wav = Wav(*clip);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        Log::Warn("cannot load sound '{}': {}", clip->name(), Mix_GetError());
        return nullptr;
    }
    chunks_[clip->id()] = {clip, chunk};
    return chunk;
}

AudioDevice::Voice SdlAudioDevice::Play(const AudioClipPtr& clip, float volume) {
    if (!open_ || !clip || clip->samples().empty() || !Resume()) return 0;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return 0;
    const int ch = Mix_PlayChannel(-1, chunk, 0);
    if (ch < 0 || ch >= kChannels) return 0;  // every channel busy: this sound is skipped
    channelVolume_[static_cast<size_t>(ch)] = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(ch, static_cast<int>(
                       std::lround(channelVolume_[static_cast<size_t>(ch)] * master_ * MIX_MAX_VOLUME)));
    const Voice v = nextVoice_++;
    channelVoice_[static_cast<size_t>(ch)] = v;
    return v;
}

int SdlAudioDevice::ChannelOf(Voice v) const {
    for (size_t ch = 0; ch < channelVoice_.size(); ++ch)
        if (channelVoice_[ch] == v) return static_cast<int>(ch);
    return -1;
}

void SdlAudioDevice::Stop(Voice voice) {
    const int ch = open_ && !suspended_ && voice ? ChannelOf(voice) : -1;
    if (ch >= 0) Mix_HaltChannel(ch);
}

bool SdlAudioDevice::IsPlaying(Voice voice) const {
    const int ch = open_ && !suspended_ && voice ? ChannelOf(voice) : -1;
    return ch >= 0 && Mix_Playing(ch);
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_ || suspended_) return;
    for (int ch = 0; ch < kChannels; ++ch)
        Mix_Volume(ch, static_cast<int>(
                           std::lround(channelVolume_[static_cast<size_t>(ch)] * master_ * MIX_MAX_VOLUME)));
}

}  // namespace engine
