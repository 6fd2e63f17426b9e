// SPDX-License-Identifier: GPL-3.0-or-later
// Power cuts while the stores are written: SIGKILL at random moments, then both stores must
// read whole, as one round or the next, never older, never gone. (The soak runs a thousand.)
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/soak/PowerCut.hpp"

TEST(PowerCut, KilledWritesLeaveEveryStoreWhole) {
    auto dir = std::filesystem::temp_directory_path() / ("vocales-cuts-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    for (uint64_t seed : {1u, 2u}) {
        auto rep = soak::powerCuts(dir.string(), 60, seed);
        EXPECT_EQ(rep.problem, "") << "seed " << seed;
        EXPECT_EQ(rep.kills, 60);
        // the writer got somewhere between the kills
        EXPECT_GT(rep.rounds, 0);
    }
    std::filesystem::remove_all(dir);
}
