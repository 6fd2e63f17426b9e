// SPDX-License-Identifier: GPL-3.0-or-later
#include "Decode.hpp"

#include <SDL.h>
#include <mpg123.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/platform/Files.hpp"

namespace eng {

namespace {

void initDecoder() {
    static const bool once = [] {
        mpg123_init();
        return true;
    }();
    (void)once;
}

// A decoder giving 16-bit samples at `rate`, in stereo or as the file has them.
mpg123_handle* newDecoder(int rate, bool stereoOnly) {
    initDecoder();
    int err = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) return nullptr;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(mh);
    int channels = stereoOnly ? MPG123_STEREO : MPG123_MONO | MPG123_STEREO;
    if (mpg123_format(mh, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) {
        mpg123_delete(mh);
        return nullptr;
    }
    return mh;
}

// A file read through a buffer: mpg123 asks for a few bytes at a time, and a system call for
// each cost more than the decoding.
class FileFeed {
public:
    explicit FileFeed(int fd) : fd_(fd) {}
    ~FileFeed() { ::close(fd_); }
    FileFeed(const FileFeed&) = delete;
    FileFeed& operator=(const FileFeed&) = delete;

    static mpg123_ssize_t read(void* h, void* out, size_t n) {
        auto& f = *static_cast<FileFeed*>(h);
        size_t done = 0;
        while (done < n) {
            if (f.at_ == f.end_) {
                ssize_t got = ::read(f.fd_, f.buf_.data(), f.buf_.size());
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) return done > 0 ? mpg123_ssize_t(done) : -1;
                if (got == 0) break;
                f.at_ = 0, f.end_ = size_t(got);
                f.fileAt_ += got;
            }
            size_t k = std::min(n - done, f.end_ - f.at_);
            std::memcpy(static_cast<unsigned char*>(out) + done, f.buf_.data() + f.at_, k);
            f.at_ += k, done += k;
        }
        return mpg123_ssize_t(done);
    }
    static off_t seek(void* h, off_t offset, int whence) {
        auto& f = *static_cast<FileFeed*>(h);
        off_t held = off_t(f.end_), here = f.fileAt_ - held + off_t(f.at_);
        off_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? here + offset : -1;
        if (whence != SEEK_END && to >= f.fileAt_ - held && to <= f.fileAt_) {  // within the buffer
            f.at_ = size_t(to - (f.fileAt_ - held));
            return to;
        }
        off_t r = whence == SEEK_END ? ::lseek(f.fd_, offset, SEEK_END) : to < 0 ? -1 : ::lseek(f.fd_, to, SEEK_SET);
        if (r < 0) return -1;
        f.at_ = f.end_ = 0;
        f.fileAt_ = r;
        return r;
    }

private:
    int fd_;
    std::array<unsigned char, 65536> buf_{};
    size_t at_ = 0, end_ = 0;  // the unread bytes of buf_
    off_t fileAt_ = 0;         // where the file stands: just past buf_'s last byte
};

// A decoder over a plain file of bounded size (a FIFO or a device would block the loader).
struct OpenFile {
    mpg123_handle* mh = nullptr;
    std::unique_ptr<FileFeed> feed;
    OpenFile() = default;
    OpenFile(OpenFile&& o) noexcept : mh(std::exchange(o.mh, nullptr)), feed(std::move(o.feed)) {}
    OpenFile& operator=(OpenFile&&) = delete;
    ~OpenFile() {
        if (mh) mpg123_delete(mh);  // before the feed it reads from
    }
};

OpenFile openFile(const std::string& path, int rate) {
    OpenFile f;
    int fd = openBounded(path, kSoundFileLimit);
    if (fd < 0) return f;
    f.feed = std::make_unique<FileFeed>(fd);
    f.mh = newDecoder(rate, true);
    if (f.mh && (mpg123_replace_reader_handle(f.mh, FileFeed::read, FileFeed::seek, nullptr) != MPG123_OK ||
                 mpg123_open_handle(f.mh, f.feed.get()) != MPG123_OK)) {
        mpg123_delete(f.mh);
        f.mh = nullptr;
    }
    return f;
}

// Up to `want` bytes of samples; fewer only at the end, or where the stream breaks.
size_t readSamples(mpg123_handle* mh, unsigned char* out, size_t want) {
    size_t got = 0;
    for (int empty = 0; got < want && empty < 4;) {
        size_t done = 0;
        int r = mpg123_read(mh, out + got, want - got, &done);
        got += done;
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;
        if (done == 0) ++empty;
    }
    return got;
}

// A file's bytes as the decoder reads them. They stop coming once the game quits: the decoder
// then ends, so quitting never waits for a long decode.
struct Feed {
    const std::string& bytes;
    const std::atomic<bool>& quitting;
    size_t at = 0;

    static mpg123_ssize_t read(void* h, void* out, size_t n) {
        auto& f = *static_cast<Feed*>(h);
        if (f.quitting) return 0;
        n = std::min(n, f.bytes.size() - f.at);
        std::memcpy(out, f.bytes.data() + f.at, n);
        f.at += n;
        return mpg123_ssize_t(n);
    }
    static off_t seek(void* h, off_t offset, int whence) {
        auto& f = *static_cast<Feed*>(h);
        off_t base = whence == SEEK_CUR ? off_t(f.at) : whence == SEEK_END ? off_t(f.bytes.size()) : 0;
        off_t to = base + offset;
        if (to < 0 || to > off_t(f.bytes.size())) return -1;
        f.at = size_t(to);
        return to;
    }
};

// Keeps one side only where both are the same.
std::shared_ptr<const Samples> samplesOf(std::vector<int16_t> pcm, int channels) {
    auto s = std::make_shared<Samples>();
    size_t frames = channels > 0 ? pcm.size() / size_t(channels) : 0;
    if (frames == 0) return nullptr;
    bool mono = channels == 1;
    if (channels == 2) {
        mono = true;
        for (size_t i = 0; i < frames && mono; ++i) mono = pcm[2 * i] == pcm[2 * i + 1];
        if (mono) {
            for (size_t i = 0; i < frames; ++i) pcm[i] = pcm[2 * i];
            pcm.resize(frames);
            pcm.shrink_to_fit();
        }
    }
    s->channels = mono ? 1 : 2;
    s->pcm = std::move(pcm);
    return s;
}

std::shared_ptr<const Samples> decodeMp3(const std::string& bytes, int rate, const std::atomic<bool>& quitting) {
    mpg123_handle* mh = newDecoder(rate, false);
    if (!mh) return nullptr;
    Feed feed{bytes, quitting};
    std::vector<int16_t> pcm;
    long fileRate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_replace_reader_handle(mh, Feed::read, Feed::seek, nullptr) == MPG123_OK &&
        mpg123_open_handle(mh, &feed) == MPG123_OK) {
        unsigned char buf[32768];
        for (size_t got = sizeof buf; got == sizeof buf && !quitting;) {
            got = readSamples(mh, buf, sizeof buf);
            size_t had = pcm.size();
            pcm.resize(had + got / 2);
            if (got >= 2) std::memcpy(pcm.data() + had, buf, got / 2 * 2);
        }
        mpg123_getformat(mh, &fileRate, &channels, &encoding);
        mpg123_close(mh);
    }
    mpg123_delete(mh);
    if (quitting || (channels != 1 && channels != 2)) return nullptr;
    return samplesOf(std::move(pcm), channels);
}

// Samples of a format SDL knows, in 16 bits at `rate`: mono stays mono, more sides become two.
std::shared_ptr<const Samples> converted(const Uint8* data, size_t len, SDL_AudioFormat format, int channels,
                                         int from, int rate) {
    Uint8 sides = channels == 1 ? 1 : 2;
    SDL_AudioCVT cvt;
    if (len > size_t(INT32_MAX) || channels < 1 || channels > 255 ||
        SDL_BuildAudioCVT(&cvt, format, Uint8(channels), from, AUDIO_S16SYS, sides, rate) < 0)
        return nullptr;
    std::vector<Uint8> work(len * size_t(std::max(cvt.len_mult, 1)));
    if (len > 0) std::memcpy(work.data(), data, len);
    cvt.buf = work.data();
    cvt.len = int(len);
    if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
    std::vector<int16_t> pcm(size_t(cvt.len_cvt) / 2);
    if (!pcm.empty()) std::memcpy(pcm.data(), work.data(), pcm.size() * 2);
    return samplesOf(std::move(pcm), sides);
}

std::shared_ptr<const Samples> decodeWav(const std::string& bytes, int rate) {
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (bytes.size() > size_t(INT32_MAX) ||
        !SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &buf, &len))
        return nullptr;
    auto s = converted(buf, len, spec.format, spec.channels, spec.freq, rate);
    SDL_FreeWAV(buf);
    return s;
}

bool isWav(const std::string& bytes) {
    return bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
}

std::shared_ptr<const Samples> decodeBytes(const std::string& bytes, int rate, const std::atomic<bool>& quitting) {
    if (quitting) return nullptr;
    if (isWav(bytes)) return decodeWav(bytes, rate);
    return decodeMp3(bytes, rate, quitting);
}

// A sound mpg123 reads as it plays, in stereo: the tune from its file, an effect from its kept
// bytes. `source` is what the decoder reads from, kept for as long as it does.
class Mp3Reader : public TuneReader {
public:
    Mp3Reader(mpg123_handle* mh, std::shared_ptr<void> source, int channels, size_t length)
        : mh_(mh), source_(std::move(source)), channels_(channels), length_(length) {}
    ~Mp3Reader() override { mpg123_delete(mh_); }  // before its source goes
    Mp3Reader(const Mp3Reader&) = delete;
    Mp3Reader& operator=(const Mp3Reader&) = delete;
    size_t read(int16_t* stereo, size_t frames) override {
        auto* bytes = reinterpret_cast<unsigned char*>(stereo);
        if (channels_ == 2) return readSamples(mh_, bytes, frames * 4) / 4;
        // One side into the back half, then spread over both from the front: a write never
        // reaches a sample not yet read.
        int16_t* mono = stereo + frames;
        size_t n = readSamples(mh_, reinterpret_cast<unsigned char*>(mono), frames * 2) / 2;
        for (size_t i = 0; i < n; ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
        return n;
    }
    bool seek(size_t frame) override { return mpg123_seek(mh_, off_t(frame), SEEK_SET) >= 0; }
    size_t length() const override { return length_; }

private:
    mpg123_handle* mh_;
    std::shared_ptr<void> source_;
    int channels_;
    size_t length_;
};

// An effect's kept bytes as its decoder reads them; it plays on to its end.
struct KeptBytes {
    explicit KeptBytes(std::shared_ptr<const std::string> bytes) : mp3(std::move(bytes)), feed{*mp3, going} {}
    static inline const std::atomic<bool> going{false};
    std::shared_ptr<const std::string> mp3;
    Feed feed;
};

}  // namespace

Effect keepEffect(const std::string& path, int rate, const std::atomic<bool>& quitting) {
    auto bytes = readBounded(path, kSoundFileLimit);
    if (!bytes || quitting) return {};
    if (isWav(*bytes)) {
        auto pcm = decodeWav(*bytes, rate);
        return {pcm, nullptr, pcm ? pcm->frames() : 0};
    }
    // Decoded once here, so a file that gives no sound is known as soon as it loads.
    auto pcm = decodeMp3(*bytes, rate, quitting);
    if (!pcm) return {};
    bytes->shrink_to_fit();
    return {nullptr, std::make_shared<const std::string>(std::move(*bytes)), pcm->frames()};
}

std::unique_ptr<TuneReader> openEffect(std::shared_ptr<const std::string> mp3, int rate, size_t frames) {
    if (!mp3) return nullptr;
    mpg123_handle* mh = newDecoder(rate, false);
    if (!mh) return nullptr;
    auto kept = std::make_shared<KeptBytes>(std::move(mp3));
    long fileRate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_replace_reader_handle(mh, Feed::read, Feed::seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh, &kept->feed) != MPG123_OK ||
        mpg123_getformat(mh, &fileRate, &channels, &encoding) != MPG123_OK || (channels != 1 && channels != 2)) {
        mpg123_delete(mh);
        return nullptr;
    }
    return std::make_unique<Mp3Reader>(mh, std::move(kept), channels, frames);
}

std::shared_ptr<const Samples> resampled(const std::vector<int16_t>& mono, int from, int rate) {
    return converted(reinterpret_cast<const Uint8*>(mono.data()), mono.size() * 2, AUDIO_S16SYS, 1, from, rate);
}

std::shared_ptr<const Samples> decodeSound(const std::string& path, int rate, const std::atomic<bool>& quitting) {
    auto bytes = readBounded(path, kSoundFileLimit);
    if (!bytes) return nullptr;
    return decodeBytes(*bytes, rate, quitting);
}

size_t tuneLength(const std::string& path, int rate) {
    OpenFile f = openFile(path, rate);
    mpg123_handle* mh = f.mh;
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
    return got == 0 ? 0 : length > 0 ? size_t(length) : 1;
}

std::unique_ptr<TuneReader> openTune(const std::string& path, int rate, size_t length) {
    OpenFile f = openFile(path, rate);
    if (!f.mh) return nullptr;
    std::shared_ptr<FileFeed> feed = std::move(f.feed);
    return std::make_unique<Mp3Reader>(std::exchange(f.mh, nullptr), std::move(feed), 2, length);
}

}  // namespace eng
