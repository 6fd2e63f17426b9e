// SPDX-License-Identifier: GPL-3.0-or-later
#include "Mixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

constexpr float kFull = 32767;
constexpr float kCeiling = 32000;  // where a limited peak lands, a little under full scale

class SamplesReader : public TuneReader {
public:
    explicit SamplesReader(std::shared_ptr<const Samples> s) : s_(std::move(s)) {}
    size_t read(int16_t* stereo, size_t frames) override {
        size_t n = std::min(frames, s_->frames() - std::min(at_, s_->frames()));
        const int16_t* from = s_->pcm.data() + at_ * size_t(s_->channels);
        if (s_->channels == 2) {
            std::memcpy(stereo, from, n * 2 * sizeof(int16_t));
        } else {
            for (size_t i = 0; i < n; ++i) stereo[2 * i] = stereo[2 * i + 1] = from[i * size_t(s_->channels)];
        }
        at_ += n;
        return n;
    }
    bool seek(size_t frame) override {
        if (frame > s_->frames()) return false;
        at_ = frame;
        return true;
    }
    size_t length() const override { return s_->frames(); }

private:
    std::shared_ptr<const Samples> s_;
    size_t at_ = 0;
};

}  // namespace

std::unique_ptr<TuneReader> readerOf(std::shared_ptr<const Samples> s) {
    if (!s || s->channels < 1) return nullptr;
    return std::make_unique<SamplesReader>(std::move(s));
}

// A peak lets go over about a fifth of a second.
Mixer::Mixer(int rate, size_t ahead)
    : ahead_(std::max<size_t>(ahead, 1) * 2), release_(std::exp(-1.0f / (0.2f * float(std::max(rate, 1))))) {}

void Mixer::play(std::shared_ptr<const Samples> s) {
    if (s && s->channels >= 1 && s->frames() > 0) voices_.push_back({std::move(s), nullptr, 0});
}

void Mixer::play(std::unique_ptr<TuneReader> r) {
    if (r) voices_.push_back({nullptr, std::move(r), 0});
}

void Mixer::startTune(std::unique_ptr<TuneReader> r, int loops) {
    tune_ = std::move(r);
    loops_ = loops;
    place_ = readerAt_ = 0;
    aheadFrom_ = aheadTo_ = 0;
}

void Mixer::mix(int16_t* out, size_t frames) {
    sum_.assign(frames * 2, 0.0f);
    if (tune_) {
        if (tuneLeft_ > 0 || tuneRight_ > 0) addTune(frames);
        else skipTune(frames);
    }
    addVoices(frames);
    limit(out, frames);
}

void Mixer::addTune(size_t frames) {
    for (size_t done = 0; done < frames;) {
        if (aheadFrom_ == aheadTo_ && !fillAhead()) return;
        size_t n = std::min(frames - done, aheadTo_ - aheadFrom_);
        const int16_t* from = ahead_.data() + aheadFrom_ * 2;
        float* to = sum_.data() + done * 2;
        for (size_t i = 0; i < n; ++i) {
            to[2 * i] += float(from[2 * i]) * tuneLeft_;
            to[2 * i + 1] += float(from[2 * i + 1]) * tuneRight_;
        }
        aheadFrom_ += n;
        place_ += n;
        done += n;
    }
}

// Unheard: the place moves on as if it played, looping as it would; nothing is decoded.
void Mixer::skipTune(size_t frames) {
    size_t held = std::min(frames, aheadTo_ - aheadFrom_);
    aheadFrom_ += held;
    place_ += frames;
    size_t length = tune_->length();
    while (length > 0 && place_ >= length) {
        if (loops_ == 0) {
            tune_.reset();
            return;
        }
        if (loops_ > 0) --loops_;
        place_ -= length;
        aheadFrom_ = aheadTo_;  // what was read ahead belongs to the lap before
    }
}

bool Mixer::fillAhead() {
    aheadFrom_ = aheadTo_ = 0;
    if (readerAt_ != place_) {  // it was skipped while unheard: read on from where it would be
        if (!tune_->seek(place_)) place_ = 0, tune_->seek(0);
        readerAt_ = place_;
    }
    for (int restarts = 0; tune_ && restarts < 3; ++restarts) {
        size_t n = tune_->read(ahead_.data(), ahead_.size() / 2);
        if (n > 0) {
            readerAt_ += n;
            read_ += n;
            aheadTo_ = n;
            return true;
        }
        // The end: once more from the start while loops are left.
        if (loops_ == 0 || !tune_->seek(0)) break;
        if (loops_ > 0) --loops_;
        place_ = readerAt_ = 0;
    }
    tune_.reset();
    return false;
}

void Mixer::addVoices(size_t frames) {
    for (size_t v = 0; v < voices_.size();) {
        if (addVoice(voices_[v], frames)) {
            ++v;
        } else {
            voices_[v] = std::move(voices_.back());
            voices_.pop_back();
        }
    }
}

bool Mixer::addVoice(Voice& voice, size_t frames) {
    const int16_t* from = nullptr;
    size_t n = 0, c = 2;
    if (voice.reader) {
        readBuffer_.resize(frames * 2);
        n = voice.reader->read(readBuffer_.data(), frames);
        from = readBuffer_.data();
    } else {
        const Samples& s = *voice.s;
        n = std::min(frames, s.frames() - voice.at);
        c = size_t(s.channels);
        from = s.pcm.data() + voice.at * c;
    }
    float* to = sum_.data();
    if (c == 1) {
        for (size_t i = 0; i < n; ++i) {
            float x = float(from[i]) * effectGain_;
            to[2 * i] += x;
            to[2 * i + 1] += x;
        }
    } else {
        for (size_t i = 0; i < n; ++i) {
            to[2 * i] += float(from[c * i]) * effectGain_;
            to[2 * i + 1] += float(from[c * i + 1]) * effectGain_;
        }
    }
    voice.at += n;
    return voice.reader ? n == frames : voice.at < voice.s->frames();
}

namespace {
// To the nearest whole number, ties to even, as lrint rounds, without a call into libm for every
// sample: adding 1.5 * 2^23 leaves no bits below the point. Exact while |x| < 2^22.
inline int16_t toSample(float x) {
    float r = (x + 12582912.0f) - 12582912.0f;
    return int16_t(std::clamp(r, -32768.0f, 32767.0f));
}
}  // namespace

// A peak past full scale brings the gain down at once, to just under it; it then comes back slowly,
// so the next peaks are not cut either. Under full scale with the gain at 1, a sample passes exact.
void Mixer::limit(int16_t* out, size_t frames) {
    const float* in = sum_.data();
    size_t n = frames * 2;
    if (cut_ == 0) {  // the usual case: nothing near full scale, nothing to let go of
        float peak = 0;
        for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::fabs(in[i]));
        if (peak <= kFull) {
            for (size_t i = 0; i < n; ++i) out[i] = toSample(in[i]);
            return;
        }
    }
    for (size_t i = 0; i < frames; ++i) {
        float l = in[2 * i], r = in[2 * i + 1];
        float peak = std::max(std::fabs(l), std::fabs(r));
        if (peak * (1 - cut_) > kFull) cut_ = 1 - kCeiling / peak;
        float gain = 1 - cut_;
        out[2 * i] = toSample(l * gain);
        out[2 * i + 1] = toSample(r * gain);
        if (cut_ > 0) cut_ = cut_ < 1e-4f ? 0 : cut_ * release_;
    }
}

}  // namespace eng
