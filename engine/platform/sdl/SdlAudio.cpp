// SPDX-License-Identifier: GPL-3.0-or-later
#include "SdlAudio.hpp"

#include "engine/platform/Files.hpp"
#include "engine/platform/Voice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <mpg123.h>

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
int mixVolume(double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME)); }
// The two sides of a balance from -1 (left only) to 1 (right only), as the mixer's panning takes them.
Uint8 leftOf(double balance) { return Uint8(std::lround(255 * (balance > 0 ? 1 - balance : 1))); }
Uint8 rightOf(double balance) { return Uint8(std::lround(255 * (balance < 0 ? 1 + balance : 1))); }

// A reader of an MP3 file giving 16-bit stereo at `rate`, or none if it cannot be opened.
mpg123_handle* openTune(const std::string& path, int rate) {
    int err = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) return nullptr;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(mh);
    int fd = openBounded(path, kSoundFileLimit);  // a FIFO or a device would block the loader
    if (fd >= 0) ::close(fd);
    if (fd < 0 || mpg123_format(mh, rate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_open(mh, path.c_str()) != MPG123_OK) {
        mpg123_delete(mh);
        return nullptr;
    }
    return mh;
}

// A sound's bytes as the decoder reads them. They stop coming once the game quits: the
// decoder then ends, so quitting never waits for a long decode.
struct Feed {
    const std::string& bytes;
    const std::atomic<bool>& quitting;
    Sint64 at = 0;

    static Feed& of(SDL_RWops* r) { return *static_cast<Feed*>(r->hidden.unknown.data1); }
    static Sint64 size(SDL_RWops* r) { return Sint64(of(r).bytes.size()); }
    static Sint64 seek(SDL_RWops* r, Sint64 offset, int whence) {
        Feed& f = of(r);
        Sint64 to = offset + (whence == RW_SEEK_CUR ? f.at : whence == RW_SEEK_END ? Sint64(f.bytes.size()) : 0);
        if (to < 0 || to > Sint64(f.bytes.size())) return SDL_SetError("seek out of the sound");
        return f.at = to;
    }
    static size_t read(SDL_RWops* r, void* out, size_t size, size_t count) {
        Feed& f = of(r);
        if (f.quitting || size == 0) return 0;
        size_t n = std::min(count, (f.bytes.size() - size_t(f.at)) / size);
        std::memcpy(out, f.bytes.data() + f.at, n * size);
        f.at += Sint64(n * size);
        return n;
    }
    static size_t write(SDL_RWops*, const void*, size_t, size_t) { return 0; }
    static int close(SDL_RWops* r) {
        SDL_FreeRW(r);
        return 0;
    }
};

// A file decoded whole into memory, or none; one that decodes to nothing counts as missing.
// Read whole first, and only from a plain file of bounded size: a FIFO or an endless file
// would hold the loader, and every sound after it, for ever.
Mix_Chunk* decode(const std::string& path, const std::atomic<bool>& quitting) {
    auto bytes = readBounded(path, kSoundFileLimit);
    if (!bytes || quitting) return nullptr;
    Feed feed{*bytes, quitting};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &feed;
    rw->size = Feed::size;
    rw->seek = Feed::seek;
    rw->read = Feed::read;
    rw->write = Feed::write;
    rw->close = Feed::close;
    Mix_Chunk* c = Mix_LoadWAV_RW(rw, 1);
    if (c && c->alen == 0) {
        Mix_FreeChunk(c);
        c = nullptr;
    }
    return c;
}

// The tune read from its file by mpg123.
class Mp3Reader : public TuneReader {
public:
    Mp3Reader(mpg123_handle* mh, size_t length) : mh_(mh), length_(length) {}
    ~Mp3Reader() override { mpg123_delete(mh_); }
    size_t read(int16_t* stereo, size_t frames) override {
        auto* out = reinterpret_cast<unsigned char*>(stereo);
        size_t want = frames * 4, got = 0;
        for (int empty = 0; got < want && empty < 4;) {
            size_t done = 0;
            int r = mpg123_read(mh_, out + got, want - got, &done);
            got += done;
            if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;  // the end, or a broken stretch
            if (done == 0) ++empty;
        }
        return got / 4;
    }
    bool seek(size_t frame) override { return mpg123_seek(mh_, off_t(frame), SEEK_SET) >= 0; }
    size_t length() const override { return length_; }

private:
    mpg123_handle* mh_;
    size_t length_;
};

// The tune's length in frames if the file gives any sound at all, else 0 (1 where its length
// cannot be told). The scan reads frame headers only.
size_t tuneLength(const std::string& path, int rate) {
    mpg123_handle* mh = openTune(path, rate);
    if (!mh) return 0;
    unsigned char buf[8192];
    size_t got = 0;
    for (int i = 0; i < 8 && got == 0; ++i) {
        size_t done = 0;
        int r = mpg123_read(mh, buf, sizeof buf, &done);
        got += done;
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;
    }
    off_t length = got > 0 && mpg123_scan(mh) == MPG123_OK ? mpg123_length(mh) : 0;
    mpg123_delete(mh);
    return got == 0 ? 0 : length > 0 ? size_t(length) : 1;
}

// A decoded chunk as the mixer keeps it: one side only where both sides are the same (the
// voices are mono), so it takes half the memory.
std::shared_ptr<const Samples> samplesOf(Mix_Chunk* c) {
    if (!c) return nullptr;
    auto s = std::make_shared<Samples>();
    const auto* pcm = reinterpret_cast<const int16_t*>(c->abuf);
    size_t frames = c->alen / 4;
    bool mono = true;
    for (size_t i = 0; i < frames && mono; ++i) mono = pcm[2 * i] == pcm[2 * i + 1];
    s->channels = mono ? 1 : 2;
    s->pcm.resize(frames * size_t(s->channels));
    for (size_t i = 0; i < s->pcm.size(); ++i) s->pcm[i] = pcm[mono ? 2 * i : i];
    Mix_FreeChunk(c);
    if (frames == 0) return nullptr;
    return s;
}
}  // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    Mix_Init(MIX_INIT_MP3);
    // 16-bit stereo always (SDL converts for a device that wants otherwise), at the device's
    // own rate; a buffer of 2048 frames wakes the audio thread half as often as 1024 would.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 2048, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    if (freq > 0) rate_ = freq;
    mixer_ = std::make_unique<Mixer>(rate_);
    mpg123_init();
    // Every sound is mixed here, in the mixer's music hook; its own channels stay unused.
    Mix_HookMusic(fill, this);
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
    if (!open_) return;
    Mix_HookMusic(nullptr, nullptr);
    mixer_.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundId SdlAudio::load(const std::string& path) { return add(path, false); }

SoundId SdlAudio::loadMusic(const std::string& path) { return add(path, true); }

SoundId SdlAudio::loadOr(const std::string& path, const std::string& fallback) { return add(path, false, fallback); }

SoundId SdlAudio::loadSamples(const std::vector<int16_t>& pcm, int rate) {
    std::string bytes = wavBytes(pcm, rate);
    std::lock_guard<std::mutex> lock(m_);
    std::shared_ptr<const Samples> c;
    if (open_ && !pcm.empty()) c = samplesOf(Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1));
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
    if (!open_) slots_.back().done = true;  // no device: nothing to decode for
    else if (!thread_ && !stop_)
        thread_ = SDL_CreateThread([](void* self) { static_cast<SdlAudio*>(self)->loader(); return 0; }, "sounds", this);
    loaderRuns_ = loaderRuns_ || thread_ != nullptr;
    if (open_ && !thread_) slots_.back().done = true;  // no thread to be had: that sound stays silent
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
        std::shared_ptr<const Samples> c;
        size_t length = 0;
        if (stream) {
            length = tuneLength(path, rate_);  // only looked at: it is read as it plays
        } else {
            c = samplesOf(decode(path, quitting_));
            if (!c && !fallback.empty()) c = samplesOf(decode(fallback, quitting_));
        }
        lock.lock();
        Slot& s = slots_[id];
        if (stop_) {  // the game is quitting: nothing more plays
            s.done = true;
            break;
        }
        if (s.dropped) c = nullptr, length = 0;
        s.pcm = c;
        s.length = length;
        s.good = c != nullptr || length > 0;
        s.done = true;
        ++next_;
        for (; s.waiting > 0; --s.waiting) playNow(c);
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
    if (!open_ || id < 0 || size_t(id) >= slots_.size()) return;
    Slot& s = slots_[size_t(id)];
    if (!s.done) ++s.waiting;
    else playNow(s.pcm);
}

void SdlAudio::playNow(const std::shared_ptr<const Samples>& c) {
    if (!c) return;
    std::lock_guard<std::mutex> lock(mixLock_);
    mixer_->play(c);
}

void SdlAudio::startMusic(SoundId id, int loops, double volume, double balance) {
    stopMusic();
    std::lock_guard<std::mutex> lock(m_);
    if (!open_) return;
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
        if (mpg123_handle* mh = openTune(s.path, rate_)) reader = std::make_unique<Mp3Reader>(mh, s.length > 1 ? s.length : 0);
    } else {
        reader = readerOf(s.pcm);
    }
    if (!reader) return;
    std::lock_guard<std::mutex> lock(mixLock_);
    mixer_->startTune(std::move(reader), musicLoops_);
    setTuneGain();
}

void SdlAudio::setTuneGain() {
    float v = float(mixVolume(musicGain())) / MIX_MAX_VOLUME;
    mixer_->setTuneGain(v * leftOf(musicBalance_) / 255.0f, v * rightOf(musicBalance_) / 255.0f);
}

// On the mixer's thread: the whole of the next buffer.
void SdlAudio::fill(void* self, unsigned char* out, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    if (len <= 0) return;
    std::lock_guard<std::mutex> lock(a->mixLock_);
    a->mixer_->mix(reinterpret_cast<int16_t*>(out), size_t(len) / 4);
}

void SdlAudio::stopMusic() {
    std::lock_guard<std::mutex> lock(m_);
    musicWanted_ = -1;
    if (!open_) return;
    std::lock_guard<std::mutex> mix(mixLock_);
    mixer_->stopTune();
}

void SdlAudio::setGlobalVolume(double v) {
    std::lock_guard<std::mutex> lock(m_);
    global_ = v;
    applyVolumes();
}

void SdlAudio::applyVolumes() {
    if (!open_) return;
    std::lock_guard<std::mutex> lock(mixLock_);
    mixer_->setEffectGain(float(mixVolume(global_)) / MIX_MAX_VOLUME);
    setTuneGain();
}

int SdlAudio::playing() const {
    std::lock_guard<std::mutex> lock(m_);
    if (!open_) return 0;
    std::lock_guard<std::mutex> mix(mixLock_);
    return mixer_->voices() + (mixer_->tunePlaying() ? 1 : 0);
}

bool SdlAudio::musicPlaying() const {
    std::lock_guard<std::mutex> lock(m_);
    if (!open_) return false;
    std::lock_guard<std::mutex> mix(mixLock_);
    return mixer_->tunePlaying();
}

size_t SdlAudio::decodedBytes() const {
    std::lock_guard<std::mutex> lock(m_);
    size_t n = 0;
    for (auto& s : slots_)
        if (s.pcm) n += s.pcm->pcm.size() * sizeof(int16_t);
    return n;
}

}  // namespace eng
