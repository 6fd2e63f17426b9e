#include "SdlAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr int kMusic = 0;
int mixVolume(double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }
}  // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(channels_);
    Mix_ReserveChannels(1);  // channel 0 is the music's
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto* c : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundId SdlAudio::load(const std::string& path) {
    Mix_Chunk* c = open_ ? Mix_LoadWAV(path.c_str()) : nullptr;
    if (c && c->alen == 0) {  // decodes to nothing: treat as missing
        Mix_FreeChunk(c);
        c = nullptr;
    }
    chunks_.push_back(c);
    return SoundId(chunks_.size() - 1);
}

bool SdlAudio::loaded(SoundId id) const { return id >= 0 && size_t(id) < chunks_.size() && chunks_[size_t(id)]; }

void SdlAudio::play(SoundId id) {
    if (!open_ || !loaded(id)) return;
    Mix_Chunk* c = chunks_[size_t(id)];
    int ch = Mix_PlayChannel(-1, c, 0);
    if (ch < 0) {  // every channel busy: make more rather than cut one
        channels_ *= 2;
        Mix_AllocateChannels(channels_);
        ch = Mix_PlayChannel(-1, c, 0);
    }
    if (ch < 0) return;
    Mix_SetPanning(ch, 255, 255);
    Mix_Volume(ch, mixVolume(global_));
}

void SdlAudio::startMusic(SoundId id, int loops, double volume, double balance) {
    if (!open_) return;
    Mix_HaltChannel(kMusic);
    musicVolume_ = volume;
    if (!loaded(id)) return;
    balance = std::clamp(balance, -1.0, 1.0);
    auto left = Uint8(std::lround(255 * (balance > 0 ? 1 - balance : 1)));
    auto right = Uint8(std::lround(255 * (balance < 0 ? 1 + balance : 1)));
    Mix_Volume(kMusic, mixVolume(musicVolume_ * global_));
    Mix_SetPanning(kMusic, left, right);
    Mix_PlayChannel(kMusic, chunks_[size_t(id)], loops);
}

void SdlAudio::stopMusic() {
    if (open_) Mix_HaltChannel(kMusic);
}

void SdlAudio::setGlobalVolume(double v) {
    global_ = v;
    applyVolumes();
}

void SdlAudio::applyVolumes() {
    if (!open_) return;
    for (int ch = 1; ch < channels_; ++ch) Mix_Volume(ch, mixVolume(global_));
    Mix_Volume(kMusic, mixVolume(musicVolume_ * global_));
}

int SdlAudio::playing() const { return open_ ? Mix_Playing(-1) : 0; }

bool SdlAudio::musicPlaying() const { return open_ && Mix_Playing(kMusic); }

size_t SdlAudio::decodedBytes() const {
    size_t n = 0;
    for (auto* c : chunks_)
        if (c) n += c->alen;
    return n;
}

}  // namespace eng
