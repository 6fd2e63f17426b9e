// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game's chance comes from: seeded for play; the tests hand in their own.
#pragma once
#include <cstdint>
#include <random>

namespace eng {

// Uniform random fractions in [0, 1).
class Random {
public:
    virtual ~Random() = default;
    virtual double fraction() = 0;
};

class SeededRandom : public Random {
public:
    explicit SeededRandom(uint64_t seed) : gen_(seed) {}
    double fraction() override { return double(gen_() >> 11) * (1.0 / 9007199254740992.0); }

private:
    std::mt19937_64 gen_;
};

}  // namespace eng
