// SPDX-License-Identifier: GPL-3.0-or-later
// A made-up spoken take: three voiced syllables (a 180 Hz buzz with its harmonics, each syllable
// swelling and dying) with room noise and silence around them, at 44.1 kHz mono.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace vocales::test {

struct SpeechShape {
    double before = 1.0, after = 1.0;  // seconds of room noise around the words
    double syllables = 3;              // 0.25 s each with 0.08 s between
    double peak = 0.3;                 // of the words, full scale 1
    double noise = 0.001;              // of the room
    double offset = 0;                 // a microphone's steady offset
    double deviceSilence = 0;          // seconds of exact zeros after it (a device with nothing more)
};

inline constexpr double kSyllable = 0.25, kGap = 0.08;

inline std::vector<int16_t> speech(const SpeechShape& s, int rate = 44100) {
    std::mt19937 gen(5);
    std::normal_distribution<double> noise(0, s.noise);
    double words = s.syllables * (kSyllable + kGap) - kGap;
    size_t n = size_t((s.before + words + s.after) * rate);
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate, v = noise(gen) + s.offset;
        double w = t - s.before;
        if (w >= 0 && w < words) {
            double in = std::fmod(w, kSyllable + kGap);
            if (in < kSyllable) {
                double env = std::sin(3.14159265358979 * in / kSyllable);
                double buzz = 0;
                for (int h = 1; h <= 8; ++h) buzz += std::sin(2 * 3.14159265358979 * 180 * h * t) / h;
                v += s.peak * env * buzz / 2.2;
            }
        }
        out[i] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    }
    out.resize(n + size_t(s.deviceSilence * rate), 0);
    return out;
}

// How long the words of a shape last, in seconds.
inline double wordsLength(const SpeechShape& s) { return s.syllables * (kSyllable + kGap) - kGap; }

}  // namespace vocales::test
