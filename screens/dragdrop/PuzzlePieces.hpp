// SPDX-License-Identifier: GPL-3.0-or-later
// The one cut that all ten puzzles share: piece k of every puzzle starts (and returns) at the
// same place, snaps to the same place and is judged against the same board cell.
#pragma once
#include <array>

#include "engine/scene/Geometry.hpp"

namespace vocales {

struct PieceRow {
    eng::Point start;  // where it waits to be picked up, and where a miss sends it back
    eng::Point snap;   // where its registration point stands when it is in place
};

// Pieces 1 to 9, by index k - 1. The snaps are not a grid: they are where each piece's
// registration point must stand for the pieces to fit together.
inline constexpr std::array<PieceRow, 9> kPieces{{
    {{562, 253}, {39, 96}},
    {{508, 179}, {109, 96}},
    {{495, 263}, {212, 96}},
    {{647, 91}, {39, 162}},
    {{380, 179}, {109, 159}},
    {{478, 94}, {213, 196}},
    {{391, 299}, {39, 299}},
    {{640, 298}, {142, 299}},
    {{395, 96}, {247, 263}},
}};

inline constexpr int kPuzzles = 10;
inline constexpr int kPiecesPerPuzzle = 9;
// Pieces of the puzzles not on the board wait left of the visible area.
inline constexpr eng::Point kPiecePark{-400, 96};

}  // namespace vocales
