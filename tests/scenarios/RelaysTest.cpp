// SPDX-License-Identifier: GPL-3.0-or-later
// The played stretches after a solved puzzle and the relays, driven from inside the game
// (the puzzle that leads there is a screen of its own).
#include "Harness.hpp"
#include "app/Game.hpp"

namespace {
struct Played : vocales::test::Live {
    std::vector<std::string> gotos() const {
        std::vector<std::string> g;
        for (auto& l : trace)
            if (l.find(" goto ") != std::string::npos) g.push_back(l);
        return g;
    }
};
}  // namespace

TEST(Relays, ASolvedPuzzleLeadsBackToTheNextPuzzle) {
    Played p;
    vocales::Game& g = *p.game;
    g.start();
    p.ticks(25);
    g.main->play(vocales::Screen::PuzzleSolvedStart);  // as the right answer does, at tick 25
    p.ticks(12);
    auto gotos = p.gotos();
    EXPECT_EQ(gotos.back(), "@34 goto Puzzle 2:10");
    EXPECT_EQ(gotos[gotos.size() - 2], "@34 goto PuzzleSolved 2:20");
}

TEST(Relays, TheTenthPuzzlePlaysTheFinaleThenTheStyleScreenWithTheSeriesReset) {
    Played p;
    vocales::Game& g = *p.game;
    g.start();
    p.ticks(25);
    g.main->puzzle.contarprocesoderompe = 10;
    g.main->puzzle.vecR = {3, 1, 4};
    g.main->puzzle.pR = 3;
    g.main->play(vocales::Screen::PuzzleSolvedStart);
    p.ticks(100);
    auto gotos = p.gotos();
    ASSERT_GE(gotos.size(), 3u);
    EXPECT_EQ(gotos[gotos.size() - 3], "@34 goto PuzzleSolved 2:20");
    EXPECT_EQ(gotos[gotos.size() - 2], "@114 goto ResetRelay 2:100");  // 80 ticks after the decision
    EXPECT_EQ(gotos.back(), "@114 goto StyleSelect 1:50");
    EXPECT_EQ(g.main->puzzle.contarprocesoderompe, 0);
    EXPECT_TRUE(g.main->puzzle.vecR.empty());
    EXPECT_EQ(g.main->puzzle.pR, 0);
    EXPECT_FALSE(g.stage.timeline().playing());
}
