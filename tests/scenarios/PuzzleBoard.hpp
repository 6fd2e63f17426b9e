// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the puzzle tests: the names of pieces and cells, and the puzzle screen held in
// process with a series of the test's choosing.
#pragma once
#include <string>

#include "Harness.hpp"
#include "app/Game.hpp"
#include "engine/draw/Render.hpp"

namespace vocales::test {

inline std::string pieceName(int n, int k) { return "Rompe" + std::to_string(n) + "MC" + std::to_string(k); }
inline std::string cellName(int k) { return "PuntodeToque" + std::to_string(k); }

// The game in process on the puzzle screen, with a series order of the test's choosing.
struct Hand : Live {
    using Live::Live;
    // The puzzle screen with that order; puzzle order[0] is laid out.
    void puzzleWithOrder(std::vector<int> order) {
        game->start();
        ticks(25);
        game->main->puzzle.vecR = std::move(order);
        game->main->puzzle.pR = 10;
        game->main->go(Screen::Puzzle);
    }
    void placeAll(int n) {
        for (int k = 1; k <= 9; ++k) dropOn(pieceName(n, k), cellName(k));
    }
};

}  // namespace vocales::test
