// SPDX-License-Identifier: GPL-3.0-or-later
// The background tune as a family hears it: recorded from the game's own sound path by SDL's
// disk driver (running as fast as the mixer can, not in real time), and measured.
#include <SDL.h>
#include <mpg123.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Harness.hpp"
#include "engine/platform/sdl/SdlAudio.hpp"
#include "shell/Sounds.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
using Pcm = std::vector<int16_t>;  // interleaved stereo

// Runs `body` on the game's sounds with the mixer writing to a file, then lets it write `seconds`
// more, and gives back what was written from the first sound on.
Pcm record(double seconds, const std::function<void(vocales::Sounds&, eng::SdlAudio&)>& body) {
    std::string file = vocales::test::freshDir("music") + "/mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    {
        eng::SdlAudio audio;
        eng::Trace trace;
        eng::SeededRandom random(1);
        vocales::Sounds sounds(audio, trace, random);
        sounds.load(ASSETS);
        audio.finishLoading();
        body(sounds, audio);
        std::error_code ec;
        auto want = fs::file_size(file, ec) + uintmax_t(seconds * kRate) * 4;  // after the silence so far
        for (int i = 0; i < 20000 && fs::file_size(file, ec) < want; ++i) SDL_Delay(1);  // a bound, not a timing
    }
    unsetenv("SDL_DISKAUDIODELAY");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(file, std::ios::binary);
    Pcm pcm(size_t(fs::file_size(file)) / 4 * 2);
    in.read(reinterpret_cast<char*>(pcm.data()), std::streamsize(pcm.size() * 2));
    size_t at = 0;
    while (at < pcm.size() && pcm[at] == 0) ++at;
    pcm.erase(pcm.begin(), pcm.begin() + std::ptrdiff_t(at & ~size_t(1)));
    return pcm;
}

// The tune's file decoded plainly, as a reference for each side's level.
Pcm decodeTune(size_t frames) {
    int err = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    mpg123_format_none(mh);
    mpg123_format(mh, kRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    Pcm pcm(frames * 2);
    size_t got = 0;
    if (mpg123_open(mh, (std::string(ASSETS) + "/Sonidos/PomarelInstrumental.mp3").c_str()) == MPG123_OK) {
        for (int r = MPG123_OK; got < pcm.size() * 2 && (r == MPG123_OK || r == MPG123_NEW_FORMAT);) {
            size_t done = 0;
            r = mpg123_read(mh, reinterpret_cast<unsigned char*>(pcm.data()) + got, pcm.size() * 2 - got, &done);
            got += done;
        }
    }
    mpg123_delete(mh);
    pcm.resize(got / 2);
    return pcm;
}

double db(double power) { return power > 0 ? 10 * std::log10(power) : -200; }

// Mean power of one side (0 left, 1 right) over frames [from, to), full scale = 1.
double power(const Pcm& p, int side, size_t from, size_t to) {
    double s = 0;
    for (size_t f = from; f < to && 2 * f + 1 < p.size(); ++f) s += double(p[2 * f + side]) * p[2 * f + side];
    return to > from ? s / double(to - from) / (32768.0 * 32768.0) : 0;
}

// Integrated loudness (LUFS) as the ear weighs it: ITU-R BS.1770 K-weighting, 400 ms blocks
// with 75 % overlap, the absolute and relative gates. Silence between sounds is gated out.
double loudness(const Pcm& p) {
    struct Biquad {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double run(double x) {
            double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            return y;
        }
    };
    auto filters = [] {
        double A = std::pow(10, 3.99984385397 / 40), w = 2 * M_PI * 1681.974450955533 / kRate;
        double c = std::cos(w), al = std::sin(w) / (2 * 0.7071752369554193), s = std::sqrt(A);
        double a0 = (A + 1) - (A - 1) * c + 2 * s * al;
        Biquad shelf{A * ((A + 1) + (A - 1) * c + 2 * s * al) / a0, -2 * A * ((A - 1) + (A + 1) * c) / a0,
                     A * ((A + 1) + (A - 1) * c - 2 * s * al) / a0, 2 * ((A - 1) - (A + 1) * c) / a0,
                     ((A + 1) - (A - 1) * c - 2 * s * al) / a0};
        w = 2 * M_PI * 38.13547087613982 / kRate, c = std::cos(w), al = std::sin(w) / (2 * 0.5003270373253953);
        Biquad hp{(1 + c) / 2 / (1 + al), -(1 + c) / (1 + al), (1 + c) / 2 / (1 + al), -2 * c / (1 + al),
                  (1 - al) / (1 + al)};
        return std::pair{shelf, hp};
    };
    auto [s0, h0] = filters();
    auto [s1, h1] = filters();
    size_t frames = p.size() / 2, step = kRate / 10;
    std::vector<double> sub;  // weighted energy of both sides per 100 ms
    double e = 0;
    for (size_t f = 0; f < frames; ++f) {
        double l = h0.run(s0.run(p[2 * f] / 32768.0)), r = h1.run(s1.run(p[2 * f + 1] / 32768.0));
        e += l * l + r * r;
        if ((f + 1) % step == 0) sub.push_back(e / double(step)), e = 0;
    }
    auto lk = [](double z) { return -0.691 + db(z); };
    std::vector<double> blocks;
    for (size_t i = 0; i + 4 <= sub.size(); ++i) blocks.push_back((sub[i] + sub[i + 1] + sub[i + 2] + sub[i + 3]) / 4);
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double z : blocks)
            if (lk(z) > gate) sum += z, ++n;
        return n ? sum / n : 0.0;
    };
    double rel = lk(gatedMean(-70)) - 10;
    return lk(gatedMean(rel));
}

// `seconds` of the tune at a level, from its first sound.
Pcm musicAt(int level, double seconds) {
    Pcm pcm = record(seconds + 0.5, [&](vocales::Sounds& s, eng::SdlAudio&) { s.startMusic(level); });
    pcm.resize(std::min(pcm.size(), size_t(seconds * kRate) * 2));
    return pcm;
}

}  // namespace

TEST(Music, AtTheFirstLaunchsLevelTheTuneSitsTenToFifteenDecibelsUnderTheVoices) {
    double tune = loudness(musicAt(2, 60));
    using vocales::Snd;
    Pcm voices = record(0.1, [](vocales::Sounds& s, eng::SdlAudio& audio) {
        // The voices a child hears most, one after another.
        for (Snd v : {Snd::ASonido, Snd::EstrellaSonido, Snd::IslaSonido, Snd::OSonido, Snd::UvasSonido,
                      Snd::BuscaASonido, Snd::MuyBien, Snd::Genial, Snd::Intentalodenuevo, Snd::deslizalavocal}) {
            s.play(v);
            for (int i = 0; i < 5000 && audio.playing() > 0; ++i) SDL_Delay(1);
        }
    });
    double speech = loudness(voices);
    RecordProperty("voices_lufs", std::to_string(speech));
    RecordProperty("tune_lufs", std::to_string(tune));
    EXPECT_GT(speech, -20) << "the voices are heard";
    EXPECT_GE(speech - tune, 10) << "voices " << speech << " LUFS, tune " << tune << " LUFS";
    EXPECT_LE(speech - tune, 15) << "voices " << speech << " LUFS, tune " << tune << " LUFS";
}

TEST(Music, TheLoopGoesOnWithoutADip) {
    // A minute of tune, then its start again: every 100 ms around the seam is as full as the
    // tune usually is (a fade or a pause there would be 20 dB and more under it).
    Pcm pcm = musicAt(4, 63);
    ASSERT_GT(pcm.size(), size_t(62 * kRate) * 2);
    const size_t win = kRate / 10;
    std::vector<double> levels;
    for (size_t f = 0; f + win <= 60 * kRate; f += win) levels.push_back(db(power(pcm, 0, f, f + win) + power(pcm, 1, f, f + win)));
    std::sort(levels.begin(), levels.end());
    double usual = levels[levels.size() / 2];
    for (size_t f = 59 * kRate; f + win <= 61 * kRate; f += win / 2) {
        double l = db(power(pcm, 0, f, f + win) + power(pcm, 1, f, f + win));
        EXPECT_GT(l, usual - 12) << "at " << double(f) / kRate << " s the tune drops to " << l << " dB (usually " << usual << ")";
    }
}

TEST(Music, BothSidesCarryTheTuneAtEveryLevel) {
    const size_t frames = 3 * kRate;
    Pcm file = decodeTune(frames);
    ASSERT_EQ(file.size(), frames * 2);
    struct Case {
        int level;
        double volume;
    } cases[] = {{1, 0}, {2, 0.3}, {3, 0.6}, {4, 1}, {7, 0.6}};
    for (auto& c : cases) {
        Pcm pcm = musicAt(c.level, 3.5);
        for (int side : {0, 1}) {
            double heard = db(power(pcm, side, 0, frames)), alone = db(power(file, side, 0, frames));
            if (c.volume == 0) {
                EXPECT_LT(heard, -90) << "level " << c.level << " is silent, side " << side;
            } else {
                // the mixer's volume steps are 1/128: within a tenth of a decibel
                EXPECT_NEAR(heard - alone, 20 * std::log10(c.volume), 0.3) << "level " << c.level << ", side " << side;
            }
        }
    }
}
