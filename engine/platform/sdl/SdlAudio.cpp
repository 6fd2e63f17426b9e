// SPDX-License-Identifier: GPL-3.0-or-later
#include "SdlAudio.hpp"

#include "engine/platform/sdl/Decode.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#endif

namespace eng {

namespace {
// Volumes go in steps of 1/128, as a mixer's do.
constexpr int kVolumeSteps = 128;
float stepped(double v) { return float(std::lround(std::clamp(v, 0.0, 1.0) * kVolumeSteps)) / kVolumeSteps; }
// The two sides of a balance from -1 (left only) to 1 (right only), as a mixer's panning takes them.
Uint8 leftOf(double balance) { return Uint8(std::lround(255 * (balance > 0 ? 1 - balance : 1))); }
Uint8 rightOf(double balance) { return Uint8(std::lround(255 * (balance < 0 ? 1 + balance : 1))); }
}  // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    // 16-bit stereo always (SDL converts for a device that wants otherwise), at the device's
    // own rate; a buffer of 2048 frames wakes the audio thread half as often as 1024 would.
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 2048;
    want.callback = fill;
    want.userdata = this;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    if (have.freq > 0) rate_ = have.freq;
    mixer_ = std::make_unique<Mixer>(rate_);  // the device opens paused: nothing mixes before this
    device_ = device;
    SDL_PauseAudioDevice(device_, 0);
}

bool SdlAudio::stopLoading() {
    quitting_ = true;  // a sound being decoded ends short: its bytes stop coming
    {
        std::unique_lock<std::mutex> lock(m_);
        stop_ = true;
        cv_.notify_all();
        // An idle loader ends at once; one inside a decoder ends when that decoder next reads.
        if (!cv_.wait_for(lock, std::chrono::milliseconds(20), [this] { return !loaderRuns_; })) return false;
    }
    if (thread_) SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
    return true;
}

SdlAudio::~SdlAudio() {
    stopLoading();
    if (thread_) SDL_WaitThread(thread_, nullptr);
    if (!open()) return;
    SDL_CloseAudioDevice(device_);  // its thread ends: nothing mixes any more
    mixer_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundId SdlAudio::load(const std::string& path) { return add(path, false); }

SoundId SdlAudio::loadMusic(const std::string& path) { return add(path, true); }

SoundId SdlAudio::loadOr(const std::string& path, const std::string& fallback) { return add(path, false, fallback); }

SoundId SdlAudio::loadSamples(const std::vector<int16_t>& pcm, int rate) {
    std::lock_guard<std::mutex> lock(m_);
    std::shared_ptr<const Samples> c;
    if (open() && !pcm.empty()) c = resampled(pcm, rate, rate_);
    slots_.push_back({"(samples)"});
    Slot& s = slots_.back();
    s.pcm = c;
    s.good = c != nullptr;
    s.done = true;  // the loader passes it by
    return SoundId(slots_.size() - 1);
}

void SdlAudio::unload(SoundId id) {
    std::lock_guard<std::mutex> lock(m_);
    if (id < 0 || size_t(id) >= slots_.size()) return;
    Slot& s = slots_[size_t(id)];
    s.waiting = 0;
    if (!s.done) {
        s.dropped = true;
        return;
    }
    s.pcm.reset();  // given back once it stops sounding where it still does
    s.mp3.reset();
    s.good = false;
}

void SdlAudio::holdMusic(bool held) {
    std::lock_guard<std::mutex> lock(m_);
    held_ = held;
    applyVolumes();
}

SoundId SdlAudio::add(const std::string& path, bool stream, const std::string& fallback) {
    std::lock_guard<std::mutex> lock(m_);
    slots_.push_back({path, fallback});
    slots_.back().stream = stream;
    if (!open()) slots_.back().done = true;  // no device: nothing to decode for
    else if (!thread_ && !stop_)
        thread_ = SDL_CreateThread([](void* self) { static_cast<SdlAudio*>(self)->loader(); return 0; }, "sounds", this);
    loaderRuns_ = loaderRuns_ || thread_ != nullptr;
    if (open() && !thread_) slots_.back().done = true;  // no thread to be had: that sound stays silent
    cv_.notify_all();
    return SoundId(slots_.size() - 1);
}

void SdlAudio::loader() {
#if defined(__linux__)
    // The first frames come first. (SDL's own call for this may start a D-Bus connection.)
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
#endif
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        cv_.wait(lock, [this] { return stop_ || next_ < slots_.size(); });
        if (stop_) break;
        size_t id = next_;
        if (slots_[id].done) {
            ++next_;
            continue;
        }
        std::string path = slots_[id].path, fallback = slots_[id].fallback;
        bool stream = slots_[id].stream;
        lock.unlock();
        Effect e;
        if (stream) {
            e.frames = tuneLength(path, rate_);  // only looked at: it is read as it plays
        } else {
            e = keepEffect(path, rate_, quitting_);
            if (!e.pcm && !e.mp3 && !fallback.empty()) e = keepEffect(fallback, rate_, quitting_);
        }
        lock.lock();
        Slot& s = slots_[id];
        if (stop_) {  // the game is quitting: nothing more plays
            s.done = true;
            break;
        }
        if (s.dropped) e = {};
        s.pcm = e.pcm;
        s.mp3 = e.mp3;
        s.length = e.frames;
        s.good = e.pcm || e.mp3 || e.frames > 0;
        s.done = true;
        ++next_;
        for (; s.waiting > 0; --s.waiting) playNow(s);
        if (musicWanted_ == SoundId(id)) {
            musicWanted_ = -1;
            musicNow(s);
        }
        cv_.notify_all();
    }
    loaderRuns_ = false;
    cv_.notify_all();
}

bool SdlAudio::ready(SoundId id) const {
    std::lock_guard<std::mutex> lock(m_);
    return id >= 0 && size_t(id) < slots_.size() && slots_[size_t(id)].done;
}

bool SdlAudio::loaded(SoundId id) const {
    std::unique_lock<std::mutex> lock(m_);
    if (id < 0 || size_t(id) >= slots_.size()) return false;
    cv_.wait(lock, [&] { return slots_[size_t(id)].done || stop_; });
    return slots_[size_t(id)].good;
}

void SdlAudio::finishLoading() {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] { return stop_ || std::all_of(slots_.begin(), slots_.end(), [](auto& s) { return s.done; }); });
}

void SdlAudio::play(SoundId id) {
    std::lock_guard<std::mutex> lock(m_);
    if (!open() || id < 0 || size_t(id) >= slots_.size()) return;
    Slot& s = slots_[size_t(id)];
    if (!s.done) ++s.waiting;
    else playNow(s);
}

void SdlAudio::playNow(const Slot& s) {
    if (s.mp3) {
        auto reader = openEffect(s.mp3, rate_, s.length);  // opened before the mixer is held up
        if (!reader) return;
        std::lock_guard<std::mutex> lock(mixLock_);
        mixer_->play(std::move(reader));
    } else if (s.pcm) {
        std::lock_guard<std::mutex> lock(mixLock_);
        mixer_->play(s.pcm);
    }
}

void SdlAudio::startMusic(SoundId id, int loops, double volume, double balance) {
    stopMusic();
    std::lock_guard<std::mutex> lock(m_);
    if (!open()) return;
    musicVolume_ = volume;
    if (id < 0 || size_t(id) >= slots_.size()) return;
    musicLoops_ = loops;
    musicBalance_ = std::clamp(balance, -1.0, 1.0);
    if (!slots_[size_t(id)].done) musicWanted_ = id;
    else musicNow(slots_[size_t(id)]);
}

void SdlAudio::musicNow(const Slot& s) {
    if (!s.good) return;
    std::unique_ptr<TuneReader> reader;
    if (s.stream) {
        reader = openTune(s.path, rate_, s.length > 1 ? s.length : 0);
    } else {
        reader = s.mp3 ? openEffect(s.mp3, rate_, s.length) : readerOf(s.pcm);
    }
    if (!reader) return;
    std::lock_guard<std::mutex> lock(mixLock_);
    mixer_->startTune(std::move(reader), musicLoops_);
    setTuneGain();
}

void SdlAudio::setTuneGain() {
    float v = stepped(musicGain());
    mixer_->setTuneGain(v * leftOf(musicBalance_) / 255.0f, v * rightOf(musicBalance_) / 255.0f);
}

// On the audio thread: the whole of the next buffer.
void SdlAudio::fill(void* self, unsigned char* out, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    if (len <= 0) return;
    std::lock_guard<std::mutex> lock(a->mixLock_);
    a->mixer_->mix(reinterpret_cast<int16_t*>(out), size_t(len) / 4);
}

void SdlAudio::stopMusic() {
    std::lock_guard<std::mutex> lock(m_);
    musicWanted_ = -1;
    if (!open()) return;
    std::lock_guard<std::mutex> mix(mixLock_);
    mixer_->stopTune();
}

void SdlAudio::setGlobalVolume(double v) {
    std::lock_guard<std::mutex> lock(m_);
    global_ = v;
    applyVolumes();
}

void SdlAudio::applyVolumes() {
    if (!open()) return;
    std::lock_guard<std::mutex> lock(mixLock_);
    mixer_->setEffectGain(stepped(global_));
    setTuneGain();
}

int SdlAudio::playing() const {
    std::lock_guard<std::mutex> lock(m_);
    if (!open()) return 0;
    std::lock_guard<std::mutex> mix(mixLock_);
    return mixer_->voices() + (mixer_->tunePlaying() ? 1 : 0);
}

bool SdlAudio::musicPlaying() const {
    std::lock_guard<std::mutex> lock(m_);
    if (!open()) return false;
    std::lock_guard<std::mutex> mix(mixLock_);
    return mixer_->tunePlaying();
}

size_t SdlAudio::heldBytes() const {
    std::lock_guard<std::mutex> lock(m_);
    size_t n = 0;
    for (auto& s : slots_) {
        if (s.pcm) n += s.pcm->pcm.size() * sizeof(int16_t);
        if (s.mp3) n += s.mp3->size();
    }
    return n;
}

}  // namespace eng
