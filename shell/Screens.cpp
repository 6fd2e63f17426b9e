// SPDX-License-Identifier: GPL-3.0-or-later
#include "Screens.hpp"

#include <cstddef>

#include "Main.hpp"

namespace vocales {

namespace {
using S = Screen;
// By `Screen` value, so a row is found by its index.
constexpr ScreenRow kTable[] = {
    {S::Intro, "Intro", 1, 1, [](Main& m) { m.play(Screen::OpeningStart); }},
    {S::OpeningStart, nullptr, 1, 25, nullptr},
    {S::MusicStart, "MusicStart", 1, 49, [](Main& m) { m.settings.musicStart(); }},
    {S::StyleSelect, "StyleSelect", 1, 50, [](Main& m) { m.styleSelect.setUp(); },
     [](Main& m, std::vector<std::string>& n) { m.styleSelect.declare(n); }},
    {S::Settings, "Settings", 1, 51, [](Main& m) { m.settings.setUp(); },
     [](Main& m, std::vector<std::string>& n) { m.settings.declare(n); }},
    {S::MainMenu, "MainMenu", 2, 1, [](Main& m) { m.menu.setUp(); },
     [](Main& m, std::vector<std::string>& n) { m.menu.declare(n); }},
    {S::Learn, "Learn", 2, 2, [](Main& m) { m.learn.setUp(); },
     [](Main& m, std::vector<std::string>& n) { m.learn.declare(n); }},
    {S::MatchDraw, "MatchDraw", 2, 3, [](Main& m) { m.matchDraw.setUp(); },
     [](Main& m, std::vector<std::string>& n) { m.matchDraw.declare(n); }},
    {S::Coloring, "Coloring", 2, 4, [](Main& m) { m.coloring.setUp(); },
     [](Main& m, std::vector<std::string>& n) { m.coloring.declare(n); }},
    {S::Tracing, "Tracing", 2, 5, [](Main& m) { m.tracing.setUp(); },
     [](Main& m, std::vector<std::string>& n) { m.tracing.declare(n); }},
    {S::Balloons, "Balloons", 2, 6, [](Main& m) { m.balloons.setUp(); },
     [](Main& m, std::vector<std::string>& n) { m.balloons.declare(n); }},
    {S::Airplane, "Airplane", 2, 7, [](Main& m) { m.airplane.setUp(); },
     [](Main& m, std::vector<std::string>& n) { m.airplane.declare(n); }},
    {S::Memory1, "Memory1", 2, 8, [](Main& m) { m.memory.setUp1(); },
     [](Main& m, std::vector<std::string>& n) { m.memory.declare1(n); }},
    {S::Memory2, "Memory2", 2, 9, [](Main& m) { m.memory.setUp2(); },
     [](Main& m, std::vector<std::string>& n) { m.memory.declare2(n); }},
    {S::Puzzle, "Puzzle", 2, 10, [](Main& m) { m.puzzle.setUp(); },
     [](Main& m, std::vector<std::string>& n) { m.puzzle.declare(n); }},
    {S::PuzzleSolvedStart, nullptr, 2, 11, nullptr},
    {S::PuzzleSolvedEnd, "PuzzleSolved", 2, 20, [](Main& m) { m.puzzle.solvedEnd(); }},
    {S::ResetRelay, "ResetRelay", 2, 100,
     [](Main& m) {
         // Progress is cleared before leaving. This position only passes the game on, so it
         // declares no names.
         m.puzzle.resetProgress();
         m.go(Screen::StyleSelect);
     }},
    {S::BackRelay, "BackRelay", 2, 101, [](Main& m) { m.go(Screen::Balloons); }},
    {S::SlideVowel, "SlideVowel", 3, 1, [](Main& m) { m.slideVowel.setUp(); },
     [](Main& m, std::vector<std::string>& n) { m.slideVowel.declare(n); }},
    {S::SlidePraise, "SlideVowel", 3, 2, [](Main& m) { m.slideVowel.praise(); }},
    {S::SlideTurnEnd, "SlideVowel", 3, 11, [](Main& m) { m.slideVowel.turnEnd(); }},
    {S::Voces, "Voces", 4, 1, [](Main& m) { m.voces.setUp(); },
     [](Main& m, std::vector<std::string>& n) { m.voces.declare(n); }},
};

// Compares each row's screen with its index while compiling. MainMenu, for example, has the value
// 5 and so must be the sixth row. A new Screen value needs its row at the same position in the
// table as in the enum.
constexpr bool inOrder() {
    for (size_t i = 0; i < std::size(kTable); ++i)
        if (size_t(kTable[i].screen) != i) return false;
    return true;
}
// Without this, a misplaced row would compile, and screenRow would quietly answer with another
// screen's frame and set-up step.
static_assert(inOrder(), "the screen table is kept in the order of Screen");
}  // namespace

// The span is a view of the constant table, not a copy, and holds good for the whole run.
std::span<const ScreenRow> screenTable() { return kTable; }

// Indexes directly with no search and no range check, so it relies on the order asserted above and
// on being given a named Screen value.
const ScreenRow& screenRow(Screen s) { return kTable[size_t(s)]; }

int frameOf(Screen s) {
    const ScreenRow& r = screenRow(s);
    // Scene and frame both count from 1, hence the two subtractions. Puzzle is frame 10 of scene
    // 2, which starts at 52: 52 + 10 - 1 = 61. BackRelay, frame 101 of that scene, gives 152, the
    // last frame before scene 3 begins at 153. A scene whose length changes therefore moves the
    // first frame of those after it in kScenes.
    return kScenes[size_t(r.scene - 1)].first + r.frame - 1;
}

}  // namespace vocales
