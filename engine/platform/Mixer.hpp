// SPDX-License-Identifier: GPL-3.0-or-later
// The sound a family hears, summed into 16-bit stereo: the effects and the tune. Voices add up
// with room to spare, and a limiter brings a sum past full scale back under it, so ten quick taps
// never clip while one voice alone passes untouched. The tune is read ahead in long stretches
// (waking a decoder every few callbacks costs more than the decoding); a silent tune is not read
// at all: its place moves on, and it is read from there once it is heard again.
// Not thread-safe: the caller holds one lock around every call (the audio thread's too).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

// Samples held in memory, at the mixer's rate: 16-bit, mono or interleaved stereo.
struct Samples {
    std::vector<int16_t> pcm;
    int channels = 1;
    size_t frames() const { return channels > 0 ? pcm.size() / size_t(channels) : 0; }
};

// A tune as it is read: stereo frames at the mixer's rate.
class TuneReader {
public:
    virtual ~TuneReader() = default;
    // Up to `frames` frames into `stereo`; fewer (or none) at the end.
    virtual size_t read(int16_t* stereo, size_t frames) = 0;
    // Goes to a frame from the start; false if it cannot.
    virtual bool seek(size_t frame) = 0;
    // Frames in the whole tune, or 0 where that is not known.
    virtual size_t length() const = 0;
};

// A tune already decoded into memory.
std::unique_ptr<TuneReader> readerOf(std::shared_ptr<const Samples> s);

class Mixer {
public:
    // `rate` sets how soon the limiter lets go after a peak; `ahead`, how far the tune is read ahead.
    explicit Mixer(int rate, size_t ahead = 32768);

    void play(std::shared_ptr<const Samples> s);
    // An effect decoded as it plays (stereo frames from `r`), ending where `r` does.
    void play(std::unique_ptr<TuneReader> r);
    void setEffectGain(float g) { effectGain_ = g; }
    // Plays from the start, then `loops` more times (a negative count: for ever).
    void startTune(std::unique_ptr<TuneReader> r, int loops);
    void stopTune() { tune_.reset(); }
    void setTuneGain(float left, float right) { tuneLeft_ = left, tuneRight_ = right; }

    int voices() const { return int(voices_.size()); }
    bool tunePlaying() const { return tune_ != nullptr; }
    // Frames of the tune since its start (its place, looped), as heard or as it would be.
    size_t tunePlace() const { return place_; }
    // Frames the reader has decoded, for a check that a silent tune costs nothing.
    size_t tuneFramesRead() const { return read_; }

    // The next `frames` frames, interleaved stereo.
    void mix(int16_t* out, size_t frames);

private:
    struct Voice {
        std::shared_ptr<const Samples> s;  // or, read as it plays:
        std::unique_ptr<TuneReader> reader;
        size_t at = 0;
    };
    bool addVoice(Voice& v, size_t frames);  // false once it has ended
    void addTune(size_t frames);
    void skipTune(size_t frames);
    bool fillAhead();
    void addVoices(size_t frames);
    void limit(int16_t* out, size_t frames);

    std::vector<Voice> voices_;
    float effectGain_ = 1;
    std::unique_ptr<TuneReader> tune_;
    int loops_ = 0;
    float tuneLeft_ = 0, tuneRight_ = 0;
    size_t place_ = 0;     // the frame heard next
    size_t readerAt_ = 0;  // where the reader stands
    size_t read_ = 0;
    std::vector<int16_t> ahead_;  // stereo frames read ahead of the place
    size_t aheadFrom_ = 0, aheadTo_ = 0;  // in frames
    std::vector<float> sum_;
    std::vector<int16_t> readBuffer_;  // a voice's frames as its reader gives them
    float cut_ = 0;   // how far the limiter holds the sum down, easing off after each peak
    float release_;   // per frame
};

}  // namespace eng
