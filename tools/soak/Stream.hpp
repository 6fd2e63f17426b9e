// SPDX-License-Identifier: GPL-3.0-or-later
// One seeded stream of random input for the headless driver: presses, moves, releases, taps
// and drags anywhere on and off the stage, device keys, leaving and coming back, bursts of
// many events in one tick and long runs of ticks. It reads the game's trace as it goes, so it
// knows the screen it is on and can steer towards screens chance has not reached yet. At the
// end of its budget it takes a fixed tour of every screen from the menu, which fails when a
// screen cannot be left or reached (a stuck state).
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "Finish.hpp"

namespace soak {

struct Point {
    double x, y;
};

class Stream {
public:
    Stream(uint64_t seed, long events) : rng_(seed), budget_(events) {}

    // The next script line, or nothing when this life's script should end.
    std::optional<std::string> next();
    // A trace line the game wrote.
    void seen(const std::string& line);

    // Steer only towards this screen or finished game (for working on one of them).
    void focus(std::string target) { focus_ = std::move(target); }
    // A new launch of the game after a quit (the stream goes on in a new life).
    void relaunch();
    bool quitted() const { return quit_; }
    bool done() const { return phase_ == Phase::Done; }
    // The tour has started (the random part of the budget is spent).
    bool touring() const { return phase_ != Phase::Random; }
    const std::string& problem() const { return problem_; }

    long events = 0;  // pointer, key and lifecycle commands sent
    long ticks = 0;   // display ticks asked for
    std::set<std::string> reached;

private:
    enum class Phase { Random, Tour, Done };
    // A command as it stands (`line`), or a step on a named object of one screen (Finish.hpp).
    struct Item {
        std::string line;
        std::string verb, name, onScreen;
        int skip = 0;
        std::string want, label;
        Step step = {};  // a "think" step with its looks
    };
    static Item plain(std::string l) { return {std::move(l), "", "", "", 0, "", "", {}}; }
    static Item tap(const char* name, const char* screen) { return {"", "tap", name, screen, 0, "", "", {}}; }
    static Item of(const Step& st, const std::string& screen, const std::string& label) {
        return {st.line, st.verb, st.name, screen, st.skip, st.want, label, st};
    }

    std::optional<std::string> random();
    std::optional<std::string> tour();
    std::optional<std::string> pop();
    std::string pointerEvent();
    Point point();
    void steer(const std::string& target);
    double u() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
    long between(long a, long b) { return std::uniform_int_distribution<long>(a, b)(rng_); }

    std::mt19937_64 rng_;
    long budget_;
    Phase phase_ = Phase::Random;
    std::string screen_ = "Intro";
    std::map<std::string, long> visits_;
    std::deque<Item> queue_;
    long burst_ = 0;          // pointer events left before the next tick may come
    long untilSteer_ = 200;   // events before the next steer
    bool down_ = false;
    bool quit_ = false;
    // The last `dump` answer: the line, whether shown, and its point.
    std::string dump_;
    bool dumpShown_ = false;
    std::optional<Point> dumpPoint_;
    std::optional<Item> pending_;  // a step whose dump has gone out
    Looks looks_;                  // dumps gathered for a "think" step
    // The tour: screens still to visit, and tries left on the current way.
    std::deque<std::string> tourLeft_;
    int tries_ = 0;
    std::string problem_;
    std::string focus_;
};

}  // namespace soak
