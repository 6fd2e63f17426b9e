// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game's chance comes from: seeded for play, scripted for the tests.
#pragma once
#include <cstdint>
#include <deque>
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

// Gives the fractions it was handed, in order; then keeps giving the last one (0 if none).
class ScriptedRandom : public Random {
public:
    void push(double f) { queue_.push_back(f); }
    double fraction() override {
        if (!queue_.empty()) {
            last_ = queue_.front();
            queue_.pop_front();
        }
        return last_;
    }

private:
    std::deque<double> queue_;
    double last_ = 0;
};

}  // namespace eng
