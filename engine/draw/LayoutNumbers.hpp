// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers of a layout file: each finite and within what its use allows, or the file
// stops the game with one line naming file and line.
#pragma once
#include <string>

namespace eng::layout {

struct Range {
    double lo, hi;
};
constexpr Range kAny{-1e9, 1e9};     // finite, and far from what an int or a pixel cannot hold
constexpr Range kPlace{-1e5, 1e5};   // a position, an origin or a clip, in stage units
constexpr Range kScale{-100, 100};
constexpr Range kTurn{-1e4, 1e4};    // degrees
constexpr Range kAlpha{0, 1};
constexpr Range kFrame{1, 1e5};      // a frame, a frame count
constexpr Range kTextSize{1, 4000};
constexpr Range kWidth{0, 500};      // a stroke, an outline or a gap round a letter

// `s` read as a number in `range`; `where` (file:line) starts the message when it is not.
double number(const std::string& s, const std::string& where, Range range = kAny);
// The same, cut to a whole number.
int whole(const std::string& s, const std::string& where, Range range = kAny);

}  // namespace eng::layout
