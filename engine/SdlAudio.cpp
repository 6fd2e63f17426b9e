/*
 * Plays sounds and one music track through SDL_mixer, decoding files on a single background
 * thread. load() adds a slot, whose index is the SoundId, and the loader decodes slots in that
 * order. Effects asked for too early are counted in their slot and an early music request is
 * remembered, so the loader starts them once the decoding is done. One mutex guards the slots,
 * volumes and channel count, and one condition variable signals both new work and finished files.
 */
#include "SdlAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr int kMusic = 0;
// Clamps first, so 1.5 gives 128, the mixer's maximum, and 0.5 gives 64.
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
    // Keeps Mix_PlayChannel(-1) from picking the music's channel for an effect.
    Mix_ReserveChannels(1);  // channel 0 is the music's
}

SdlAudio::~SdlAudio() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    // The loader may be in the middle of a file or starting a sound, so it must end before chunks
    // are freed and the mixer closes.
    if (thread_.joinable()) thread_.join();
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& s : slots_)
        if (s.chunk) Mix_FreeChunk(s.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundId SdlAudio::load(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_);
    slots_.push_back({path});
    if (!open_) slots_.back().done = true;  // no device: nothing to decode for
    else if (!thread_.joinable()) thread_ = std::thread([this] { loader(); });
    cv_.notify_all();
    return SoundId(slots_.size() - 1);
}

void SdlAudio::loader() {
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);  // the first frames come first
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        cv_.wait(lock, [this] { return stop_ || next_ < slots_.size(); });
        if (stop_) return;
        size_t id = next_;
        // Copied because load() may add to slots_ while the lock is released for decoding; the
        // slot is looked up again afterwards.
        std::string path = slots_[id].path;
        lock.unlock();
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (c && c->alen == 0) {  // decodes to nothing: treat as missing
            Mix_FreeChunk(c);
            c = nullptr;
        }
        lock.lock();
        Slot& s = slots_[id];
        s.chunk = c;
        s.done = true;
        ++next_;
        // Three early play() calls start three overlapping copies here.
        for (; s.waiting > 0; --s.waiting) playNow(c);
        if (musicWanted_ == SoundId(id)) {
            musicWanted_ = -1;
            musicNow(c);
        }
        cv_.notify_all();
    }
}

// Never waits for decoding, and is true for a file that failed too.
bool SdlAudio::ready(SoundId id) const {
    std::lock_guard<std::mutex> lock(m_);
    return id >= 0 && size_t(id) < slots_.size() && slots_[size_t(id)].done;
}

bool SdlAudio::loaded(SoundId id) const {
    std::unique_lock<std::mutex> lock(m_);
    if (id < 0 || size_t(id) >= slots_.size()) return false;
    // Waits for this slot's decoding; stop_ ends the wait at shutdown.
    cv_.wait(lock, [&] { return slots_[size_t(id)].done || stop_; });
    return slots_[size_t(id)].chunk != nullptr;
}

void SdlAudio::finishLoading() {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] { return stop_ || std::all_of(slots_.begin(), slots_.end(), [](auto& s) { return s.done; }); });
}

void SdlAudio::play(SoundId id) {
    std::lock_guard<std::mutex> lock(m_);
    if (!open_ || id < 0 || size_t(id) >= slots_.size()) return;
    Slot& s = slots_[size_t(id)];
    if (!s.done) ++s.waiting;
    else playNow(s.chunk);
}

// The caller holds m_, which is not recursive, so this must not lock it; the same goes for
// musicNow() and applyVolumes().
void SdlAudio::playNow(Mix_Chunk* c) {
    if (!c) return;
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
    std::lock_guard<std::mutex> lock(m_);
    if (!open_) return;
    // Halting comes before the id check, so an invalid id just stops the music.
    Mix_HaltChannel(kMusic);
    musicVolume_ = volume;
    musicWanted_ = -1;
    if (id < 0 || size_t(id) >= slots_.size()) return;
    musicLoops_ = loops;
    musicBalance_ = std::clamp(balance, -1.0, 1.0);
    if (!slots_[size_t(id)].done) musicWanted_ = id;
    else musicNow(slots_[size_t(id)].chunk);
}

void SdlAudio::musicNow(Mix_Chunk* c) {
    if (!c) return;
    double balance = musicBalance_;
    // Balance only lowers the opposite side: 0.5 gives left 128 and right 255.
    auto left = Uint8(std::lround(255 * (balance > 0 ? 1 - balance : 1)));
    auto right = Uint8(std::lround(255 * (balance < 0 ? 1 + balance : 1)));
    Mix_Volume(kMusic, mixVolume(musicVolume_ * global_));
    Mix_SetPanning(kMusic, left, right);
    Mix_PlayChannel(kMusic, c, musicLoops_);
}

void SdlAudio::stopMusic() {
    std::lock_guard<std::mutex> lock(m_);
    musicWanted_ = -1;
    if (open_) Mix_HaltChannel(kMusic);
}

void SdlAudio::setGlobalVolume(double v) {
    std::lock_guard<std::mutex> lock(m_);
    global_ = v;
    applyVolumes();
}

void SdlAudio::applyVolumes() {
    if (!open_) return;
    // Starts at 1 because the music's level also includes its own volume.
    for (int ch = 1; ch < channels_; ++ch) Mix_Volume(ch, mixVolume(global_));
    Mix_Volume(kMusic, mixVolume(musicVolume_ * global_));
}

// Counts the music channel along with the effects.
int SdlAudio::playing() const {
    std::lock_guard<std::mutex> lock(m_);
    return open_ ? Mix_Playing(-1) : 0;
}

bool SdlAudio::musicPlaying() const {
    std::lock_guard<std::mutex> lock(m_);
    return open_ && Mix_Playing(kMusic);
}

size_t SdlAudio::decodedBytes() const {
    std::lock_guard<std::mutex> lock(m_);
    size_t n = 0;
    for (auto& s : slots_)
        if (s.chunk) n += s.chunk->alen;
    return n;
}

}  // namespace eng
