// SPDX-License-Identifier: GPL-3.0-or-later
#include "Voice.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

namespace eng {

namespace {

double dbOf(double v) { return v > 0 ? 20 * std::log10(v) : -200; }
double fromDb(double db) { return std::pow(10.0, db / 20); }

// One biquad, coefficients (b0 b1 b2 a0 a1 a2) as the sound tools write them.
struct Biquad {
    double b0, b1, b2, a1, a2;
    Biquad(double B0, double B1, double B2, double A0, double A1, double A2)
        : b0(B0 / A0), b1(B1 / A0), b2(B2 / A0), a1(A1 / A0), a2(A2 / A0) {}
    void run(std::vector<double>& x) const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            v = y;
        }
    }
};

// The two K-weighting filters of BS.1770, designed for `rate` (bilinear transform).
void kWeight(std::vector<double>& x, int rate) {
    const double pi = 3.14159265358979323846;
    double g = 3.99984385397, q = 0.7071752369554193, fc = 1681.974450955533;
    double A = std::pow(10.0, g / 40), w = 2 * pi * fc / rate, c = std::cos(w);
    double al = std::sin(w) / (2 * q), s = std::sqrt(A);
    Biquad shelf(A * ((A + 1) + (A - 1) * c + 2 * s * al), -2 * A * ((A - 1) + (A + 1) * c),
                 A * ((A + 1) + (A - 1) * c - 2 * s * al), (A + 1) - (A - 1) * c + 2 * s * al,
                 2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - 2 * s * al);
    q = 0.5003270373253953, fc = 38.13547087613982;
    w = 2 * pi * fc / rate, c = std::cos(w), al = std::sin(w) / (2 * q);
    Biquad hp((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
    shelf.run(x);
    hp.run(x);
}

// Gain that keeps every sample under `cap` with smooth turns: 5 ms down ahead of a peak, 50 ms back up.
void limit(std::vector<float>& x, double cap, int rate) {
    std::vector<float> e(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        double a = std::fabs(x[i]);
        e[i] = a > cap ? float(cap / a) : 1.0f;
    }
    float up = 1.0f / (0.05f * float(rate)), down = 1.0f / (0.005f * float(rate));
    for (size_t i = 1; i < e.size(); ++i) e[i] = std::min(e[i], e[i - 1] + up);
    for (size_t i = e.size(); i-- > 1;) e[i - 1] = std::min(e[i - 1], e[i] + down);
    for (size_t i = 0; i < x.size(); ++i) x[i] *= e[i];
}

float peakOf(const std::vector<float>& x) {
    float p = 0;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

void put16(std::string& s, uint32_t v) { s += char(v & 0xFF), s += char((v >> 8) & 0xFF); }
void put32(std::string& s, uint32_t v) { put16(s, v & 0xFFFF), put16(s, v >> 16); }
uint32_t get32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint32_t get16(const unsigned char* p) { return p[0] | p[1] << 8; }

}  // namespace

double loudness(const std::vector<float>& x, int rate) {
    std::vector<double> k(x.begin(), x.end());
    kWeight(k, rate);
    // energy per 100 ms; blocks of 400 ms overlapping by 75 %
    size_t step = size_t(rate / 10);
    std::vector<std::pair<double, size_t>> sub;
    for (size_t s = 0; s < k.size(); s += step) {
        size_t end = std::min(k.size(), s + step);
        double e = 0;
        for (size_t i = s; i < end; ++i) e += k[i] * k[i];
        sub.push_back({e, end - s});
    }
    std::vector<double> blocks;
    size_t count = sub.size() > 4 ? sub.size() - 3 : 1;  // a take under 400 ms is one block
    for (size_t i = 0; i < count; ++i) {
        double e = 0;
        size_t frames = 0;
        for (size_t j = i; j < std::min(sub.size(), i + 4); ++j) e += sub[j].first, frames += sub[j].second;
        if (frames) blocks.push_back(e / double(frames));
    }
    auto lk = [](double z) { return z > 0 ? -0.691 + 10 * std::log10(z) : -200.0; };
    auto gatedMean = [&](double floor) {
        double sum = 0;
        size_t n = 0;
        for (double z : blocks)
            if (lk(z) > floor) sum += z, ++n;
        return n ? std::optional<double>(sum / double(n)) : std::nullopt;
    };
    auto first = gatedMean(-70);
    if (!first) return -200;
    return lk(*gatedMean(lk(*first) - 10));
}

std::vector<int16_t> prepareVoice(const std::vector<int16_t>& take, int rate, double maxSeconds, VoiceTarget target) {
    if (take.empty() || rate <= 0) return {};
    // The steady part (a microphone's offset) is no sound.
    double mean = 0;
    for (int16_t v : take) mean += v;
    mean /= double(take.size());
    std::vector<float> x(take.size());
    for (size_t i = 0; i < take.size(); ++i) x[i] = float((take[i] - mean) / 32768.0);

    // Sound is where 10 ms stretches stand out of the room's own noise and come near the loudest.
    size_t win = size_t(rate / 100);
    std::vector<double> rms, sorted;
    for (size_t s = 0; s + win <= x.size(); s += win) {
        double e = 0;
        bool flat = true;
        for (size_t i = s; i < s + win; ++i) {
            e += double(x[i]) * x[i];
            flat = flat && take[i] == take[s];
        }
        rms.push_back(std::sqrt(e / double(win)));
        // The room's noise is the quiet end of what was heard; a device's steady nothing is no room.
        if (!flat) sorted.push_back(rms.back());
    }
    if (sorted.empty()) return {};
    std::sort(sorted.begin(), sorted.end());
    double loudest = sorted.back(), floor = sorted[sorted.size() / 10];
    if (dbOf(loudest) < -50 || dbOf(loudest) - dbOf(floor) < 12) return {};
    double threshold = std::max(loudest * fromDb(-30), floor * fromDb(10));
    size_t first = 0, last = rms.size() - 1;
    while (rms[first] < threshold) ++first;
    while (rms[last] < threshold) --last;
    // a breath of room each side, so soft consonants keep their start and end
    size_t from = first * win > win * 3 ? first * win - win * 3 : 0;
    size_t to = std::min(x.size(), (last + 1) * win + win * 6);
    to = std::min(to, from + size_t(maxSeconds * rate));
    std::vector<float> v(x.begin() + long(from), x.begin() + long(to));

    // Fades: 10 ms in; the last 60 ms eased down (half-sine), so the voice dies away.
    size_t in = std::min(v.size(), size_t(rate / 100)), out = std::min(v.size(), size_t(rate * 6 / 100));
    for (size_t i = 0; i < in; ++i) v[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i) v[v.size() - 1 - i] *= float(std::sin(1.5707963267948966 * double(i) / double(out)));

    // Level: gain to the target, peaks past the ceiling taken down, and again (a few rounds).
    double cap = fromDb(target.peakDb);
    for (int round = 0; round < 4; ++round) {
        double l = loudness(v, rate);
        if (l <= -200) return {};
        double g = fromDb(target.lufs - l);
        if (std::fabs(target.lufs - l) < 0.05 && peakOf(v) <= cap) break;
        for (float& s : v) s = float(s * g);
        if (peakOf(v) > cap) limit(v, cap * 0.999, rate);
    }
    std::vector<int16_t> pcm(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        pcm[i] = int16_t(std::clamp(std::lround(double(v[i]) * 32767), -32768L, 32767L));
    return pcm;
}

std::string wavBytes(const std::vector<int16_t>& pcm, int rate) {
    std::string s;
    uint32_t data = uint32_t(pcm.size() * 2);
    s.reserve(44 + data);
    s += "RIFF";
    put32(s, 36 + data);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, 1);  // mono
    put32(s, uint32_t(rate));
    put32(s, uint32_t(rate) * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, data);
    size_t at = s.size();
    s.resize(at + data);
    for (size_t i = 0; i < pcm.size(); ++i) {
        auto u = uint16_t(pcm[i]);
        s[at + 2 * i] = char(u & 0xFF);
        s[at + 2 * i + 1] = char(u >> 8);
    }
    return s;
}

bool wavWhole(const std::string& path, double maxSeconds) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    auto size = std::streamoff(in.tellg());
    unsigned char h[44];
    if (size < 46) return false;
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(h), 44)) return false;
    uint32_t rate = get32(h + 24), data = get32(h + 40);
    return std::memcmp(h, "RIFF", 4) == 0 && std::memcmp(h + 8, "WAVEfmt ", 8) == 0 && get32(h + 16) == 16 &&
           get16(h + 20) == 1 && get16(h + 22) == 1 && get16(h + 34) == 16 && std::memcmp(h + 36, "data", 4) == 0 &&
           get32(h + 4) == 36 + data && std::streamoff(data) + 44 == size && rate >= 8000 && rate <= 96000 &&
           data <= uint64_t(maxSeconds * rate * 2 + 2) && data > 0;
}

}  // namespace eng
