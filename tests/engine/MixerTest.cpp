// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer's sum: many voices at once never clip and one voice passes as it is; a tune that is
// not heard is not read, yet comes back where it would have been.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/platform/Mixer.hpp"

namespace {

constexpr int kRate = 44100;

// A mono tone of `frames` frames peaking at `peak`.
std::shared_ptr<eng::Samples> tone(double hz, int peak, size_t frames) {
    auto s = std::make_shared<eng::Samples>();
    // Frame i is taken at i / kRate seconds. The peak may be at most 32767, or the cast to int16_t
    // would no longer hold the value.
    for (size_t i = 0; i < frames; ++i) s->pcm.push_back(int16_t(std::lround(peak * std::sin(2 * M_PI * hz * double(i) / kRate))));
    return s;
}

// Mixes in blocks as a sound device would ask for them. Output is interleaved stereo, hence the
// factor 2 on size and offset, and the last block is cut to what remains: 22050 frames make ten
// blocks of 2048 and one of 1570.
std::vector<int16_t> run(eng::Mixer& m, size_t frames, size_t block = 2048) {
    std::vector<int16_t> out(frames * 2);
    for (size_t at = 0; at < frames; at += block) m.mix(out.data() + at * 2, std::min(block, frames - at));
    return out;
}

int peakOf(const std::vector<int16_t>& pcm) {
    int p = 0;
    for (int16_t s : pcm) p = std::max(p, std::abs(int(s)));
    return p;
}

// A tune whose every frame tells its own place (and counts what is read).
class Counting : public eng::TuneReader {
public:
    explicit Counting(size_t length) : length_(length) {}
    size_t read(int16_t* stereo, size_t frames) override {
        // At the end this is 0, which tells the caller the tune is over. The unsigned subtraction
        // cannot wrap, because read and seek both keep at_ within length_.
        size_t n = std::min(frames, length_ - at_);
        // The place is wrapped at 30000 to fit a sample, so frame 35000 reads as 5000.
        for (size_t i = 0; i < n; ++i) stereo[2 * i] = stereo[2 * i + 1] = int16_t((at_ + i) % 30000);
        at_ += n;
        return n;
    }
    // The comma expression moves at_ and yields true when the frame is in range; past the end it
    // returns false and leaves the place alone. Seeking to length_ itself is allowed, and the next
    // read then gives 0.
    bool seek(size_t frame) override { return frame <= length_ && (at_ = frame, true); }
    size_t length() const override { return length_; }

private:
    size_t length_, at_ = 0;
};

}  // namespace

TEST(Mixer, VoicesAtOnceNeverClipAndOneVoiceAloneIsUntouched) {
    struct Case {
        int voices;
        int peak;
        float effectGain;
    } cases[] = {{1, 32767, 1}, {1, 20000, 0.5f}, {2, 20000, 1}, {10, 30000, 1}, {40, 32767, 1}};
    for (auto& c : cases) {
        eng::Mixer m(kRate);
        m.setEffectGain(c.effectGain);
        auto s = tone(440, c.peak, kRate / 2);
        for (int v = 0; v < c.voices; ++v) m.play(s);
        auto out = run(m, kRate / 2);
        double alone = c.peak * c.effectGain;
        // The voices start together with the same tone, so their peaks add up exactly: two of
        // 20000 make 40000 and belong to the limited branch, while one at half gain makes 10000
        // and must pass unchanged.
        if (c.voices * alone <= 32767) {
            for (size_t i = 0; i < s->pcm.size(); ++i) {
                // Half gain turns odd samples into halves, and lrint by default rounds those to
                // the even neighbour: 12345 gives 6172.5, then 6172. The expected value has to
                // round the way the mixer does.
                ASSERT_EQ(out[2 * i], int16_t(std::lrint(c.voices * s->pcm[i] * c.effectGain))) << c.voices << " at " << i;
                ASSERT_EQ(out[2 * i + 1], out[2 * i]);
            }
        } else {
            // Strictly below full scale, since a clipped sum would sit at 32767.
            EXPECT_LT(peakOf(out), 32767) << c.voices << " voices reach full scale";
            EXPECT_GT(peakOf(out), 30000) << c.voices << " voices are still loud";
        }
        EXPECT_EQ(m.voices(), 0) << "every voice ended";
    }
}

TEST(Mixer, AfterAPeakTheLevelComesBack) {
    eng::Mixer m(kRate);
    auto loud = tone(300, 30000, kRate / 10);
    // Eight voices sum to a peak of 240000. They last exactly as long as the run below, so what
    // still affects the quiet tone is the lowered level, not leftover sound.
    for (int v = 0; v < 8; ++v) m.play(loud);
    run(m, kRate / 10);
    auto quiet = tone(300, 10000, 3 * kRate);
    m.play(quiet);
    auto out = run(m, 3 * kRate);
    // Frame 300 is about 7 ms in, and the tone is well away from zero there (about 2500), so a
    // lowered level shows.
    EXPECT_LT(std::abs(out[2 * 300]), std::abs(quiet->pcm[300])) << "held down just after the peak";
    for (size_t i = 2 * kRate; i < 3 * kRate; ++i) ASSERT_EQ(out[2 * i], quiet->pcm[i]) << "two seconds on, at " << i;
}

TEST(Mixer, ATuneNotHeardIsNotReadAndComesBackWhereItWouldBe) {
    struct Case {
        size_t length, silent;
        int loops;
        bool ends;
    } cases[] = {
        {100000, 30000, 0, false},   // within the tune
        {100000, 250000, 9999, false},  // over two laps
        {100000, 150000, 0, true},   // past its end with no loop left
    };
    for (auto& c : cases) {
        eng::Mixer m(kRate, 8192);
        auto reader = std::make_unique<Counting>(c.length);
        m.startTune(std::move(reader), c.loops);
        m.setTuneGain(1, 1);
        run(m, 5000);  // heard for a while
        // The mixer may have read ahead of the 5000 frames heard, so the silent stretch is
        // compared with this count and not with 5000.
        size_t readBefore = m.tuneFramesRead();
        m.setTuneGain(0, 0);
        run(m, c.silent, 1000);
        EXPECT_EQ(m.tuneFramesRead(), readBefore) << "nothing decoded while silent";
        EXPECT_EQ(m.tunePlaying(), !c.ends);
        if (c.ends) continue;
        m.setTuneGain(1, 1);
        auto out = run(m, 2000);
        // Silent frames count as played, and whole laps drop out: 5000 + 250000 leaves frame 55000
        // of the second case, whose sample is 25000.
        size_t place = (5000 + c.silent) % c.length;
        EXPECT_EQ(out[0], int16_t(place % 30000)) << "heard again from frame " << place;
        EXPECT_EQ(out[2 * 1999], int16_t((place + 1999) % 30000));
    }
}

TEST(Mixer, ATuneLoopsWithoutAGapAndStopsAfterItsLastLoop) {
    eng::Mixer m(kRate, 4096);
    m.startTune(eng::readerOf(tone(200, 10000, 10000)), 1);
    m.setTuneGain(1, 1);
    // One loop means two passes, 20000 frames in all. With blocks of 1024 both the seam at 10000
    // and the end at 20000 fall inside a block, so one call has to join the passes and another has
    // to fill up with silence.
    auto out = run(m, 25000, 1024);
    auto once = tone(200, 10000, 10000);
    for (size_t i = 0; i < 20000; ++i) ASSERT_EQ(out[2 * i], once->pcm[i % 10000]) << i;
    for (size_t i = 20000; i < 25000; ++i) ASSERT_EQ(out[2 * i], 0) << i;
    EXPECT_FALSE(m.tunePlaying());
}
