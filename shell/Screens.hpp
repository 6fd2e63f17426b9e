// SPDX-License-Identifier: GPL-3.0-or-later
// Where each screen stands on the main timeline (absolute frames).
#pragma once

namespace vocales {

namespace frame {
inline constexpr int Intro = 1;
inline constexpr int OpeningStart = 25;
inline constexpr int MusicStart = 49;
inline constexpr int StyleSelect = 50;
inline constexpr int Settings = 51;
inline constexpr int MainMenu = 52;
inline constexpr int Learn = 53;
inline constexpr int MatchDraw = 54;
inline constexpr int Coloring = 55;
inline constexpr int Tracing = 56;
inline constexpr int Balloons = 57;
inline constexpr int Airplane = 58;
inline constexpr int Memory1 = 59;
inline constexpr int Memory2 = 60;
inline constexpr int Puzzle = 61;
inline constexpr int PuzzleSolvedStart = 62;
inline constexpr int PuzzleSolvedEnd = 71;
inline constexpr int ResetRelay = 151;
inline constexpr int BackRelay = 152;
inline constexpr int SlideVowel = 153;
inline constexpr int SlidePraise = 154;
inline constexpr int SlideTurnEnd = 163;
inline constexpr int Voces = 164;
}  // namespace frame

inline constexpr const char* Scene1 = "Scene 1";
inline constexpr const char* Scene2 = "Scene 2";
inline constexpr const char* Scene3 = "Scene 3";
inline constexpr const char* Scene4 = "Scene 4";

}  // namespace vocales
