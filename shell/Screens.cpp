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
    {S::StyleSelect, "StyleSelect", 1, 50, [](Main& m) { m.styleSelect.setUp(); }},
    {S::Settings, "Settings", 1, 51, [](Main& m) { m.settings.setUp(); }},
    {S::MainMenu, "MainMenu", 2, 1, [](Main& m) { m.menu.setUp(); }},
    {S::Learn, "Learn", 2, 2, [](Main& m) { m.learn.setUp(); }},
    {S::MatchDraw, "MatchDraw", 2, 3, [](Main& m) { m.matchDraw.setUp(); }},
    {S::Coloring, "Coloring", 2, 4, [](Main& m) { m.coloring.setUp(); }},
    {S::Tracing, "Tracing", 2, 5, [](Main& m) { m.tracing.setUp(); }},
    {S::Balloons, "Balloons", 2, 6, [](Main& m) { m.balloons.setUp(); }},
    {S::Airplane, "Airplane", 2, 7, [](Main& m) { m.airplane.setUp(); }},
    {S::Memory1, "Memory1", 2, 8, [](Main& m) { m.memory.setUp1(); }},
    {S::Memory2, "Memory2", 2, 9, [](Main& m) { m.memory.setUp2(); }},
    {S::Puzzle, "Puzzle", 2, 10, [](Main& m) { m.puzzle.setUp(); }},
    {S::PuzzleSolvedStart, nullptr, 2, 11, nullptr},
    {S::PuzzleSolvedEnd, "PuzzleSolved", 2, 20, [](Main& m) { m.puzzle.solvedEnd(); }},
    {S::ResetRelay, "ResetRelay", 2, 100,
     [](Main& m) {
         m.puzzle.resetProgress();
         m.go(Screen::StyleSelect);
     }},
    {S::BackRelay, "BackRelay", 2, 101, [](Main& m) { m.go(Screen::Balloons); }},
    {S::SlideVowel, "SlideVowel", 3, 1, [](Main& m) { m.slideVowel.setUp(); }},
    {S::SlidePraise, "SlideVowel", 3, 2, [](Main& m) { m.slideVowel.praise(); }},
    {S::SlideTurnEnd, "SlideVowel", 3, 11, [](Main& m) { m.slideVowel.turnEnd(); }},
    {S::Voces, "Voces", 4, 1, [](Main& m) { m.voces.setUp(); }},
};

constexpr bool inOrder() {
    for (size_t i = 0; i < std::size(kTable); ++i)
        if (size_t(kTable[i].screen) != i) return false;
    return true;
}
static_assert(inOrder(), "the screen table is kept in the order of Screen");
}  // namespace

std::span<const ScreenRow> screenTable() { return kTable; }

const ScreenRow& screenRow(Screen s) { return kTable[size_t(s)]; }

int frameOf(Screen s) {
    const ScreenRow& r = screenRow(s);
    return kScenes[size_t(r.scene - 1)].first + r.frame - 1;
}

}  // namespace vocales
