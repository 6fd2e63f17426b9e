// SPDX-License-Identifier: GPL-3.0-or-later
// Random input streams: presses, moves and releases anywhere (off the stage too), at random
// times, over every screen they happen to reach. The game must never crash or stop on them.
#include <random>
#include <set>

#include "Harness.hpp"

using vocales::test::play;

TEST(Fuzz, RandomPointerStreamsNeverBreakTheGame) {
    std::set<std::string> reached;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        std::mt19937_64 gen(seed);
        std::uniform_real_distribution<double> x(-100, 900), y(-100, 580);
        std::uniform_int_distribution<int> pick(0, 9), ticks(0, 30);
        std::string script = "tick 25\n";
        bool down = false;
        // Points on the exit buttons (top left of the style screen and the menu) are left out,
        // or most runs would end within a few taps.
        auto point = [&](char* out, size_t n, const char* cmd) {
            double px, py;
            do {
                px = x(gen);
                py = y(gen);
            } while ((px - 60) * (px - 60) + (py - 60) * (py - 60) < 55 * 55);
            std::snprintf(out, n, "%s %.2f %.2f\n", cmd, px, py);
        };
        for (int i = 0; i < 400; ++i) {
            int k = pick(gen);
            char line[96];
            if (k < 3) {
                point(line, sizeof line, "tap");
            } else if (k < 5) {
                point(line, sizeof line, down ? "release" : "press");
                down = !down;
            } else if (k < 8) {
                std::snprintf(line, sizeof line, "move %.2f %.2f\n", x(gen), y(gen));
            } else {
                std::snprintf(line, sizeof line, "tick %d\n", ticks(gen));
            }
            script += line;
        }
        // Exits are where random taps quit the game: they end the run early, as they should.
        auto r = play(script, seed);
        EXPECT_EQ(r.exit, 0) << "seed " << seed << ": " << r.err;
        for (auto& l : r.matching(" goto ")) reached.insert(l.substr(l.find(" goto ") + 6));
    }
    // The streams got around: most screens were reached by chance.
    EXPECT_GE(reached.size(), 12u);
}
