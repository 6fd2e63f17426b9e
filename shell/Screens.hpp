// SPDX-License-Identifier: GPL-3.0-or-later
// The screen table: every position of the main timeline the game goes to by name, with its
// trace name, its scene and frame, and its set-up step. Navigation is by `Screen` only.
#pragma once
#include <array>
#include <span>
#include <string>
#include <vector>

namespace vocales {

class Main;

enum class Screen {
    Intro,
    OpeningStart,
    MusicStart,
    StyleSelect,
    Settings,
    MainMenu,
    Learn,
    MatchDraw,
    Coloring,
    Tracing,
    Balloons,
    Airplane,
    Memory1,
    Memory2,
    Puzzle,
    PuzzleSolvedStart,
    PuzzleSolvedEnd,
    ResetRelay,
    BackRelay,  // Airplane's back button passes through it on to Balloons
    SlideVowel,
    SlidePraise,
    SlideTurnEnd,
    Voces,
};

// The main timeline's scenes, in order: each one's name, first absolute frame and length.
struct SceneRow {
    const char* name;
    int first;
    int length;
};
inline constexpr std::array<SceneRow, 4> kScenes{{
    {"Scene 1", 1, 51},
    {"Scene 2", 52, 101},
    {"Scene 3", 153, 11},
    {"Scene 4", 164, 1},
}};

struct ScreenRow {
    Screen screen;
    const char* traceName;  // in the trace's goto lines; null: a position with no set-up step
    int scene;              // 1-based, into kScenes
    int frame;              // in its scene
    void (*setUp)(Main&);   // null for a position the timeline only plays through
    // Every name its code looks up (checked against the layout at start); null for none.
    void (*names)(Main&, std::vector<std::string>&) = nullptr;
};

std::span<const ScreenRow> screenTable();
const ScreenRow& screenRow(Screen s);
// The absolute frame of the main timeline a screen stands on.
int frameOf(Screen s);

}  // namespace vocales
