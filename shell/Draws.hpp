// SPDX-License-Identifier: GPL-3.0-or-later
// The game's random draws, each from one uniform fraction r of the random source, 0 <= r < 1.
// Replays and tests repeat a run only while every draw takes its fractions in the same order.
#pragma once
#include <cstddef>
#include <vector>

namespace eng {
class Random;
}

namespace vocales {

// r times n, cut: a whole number from 0 to n - 1, each as likely.
int drawWhole(eng::Random& random, int n);
// The nearest whole number to r times n, halves going up: 0 to n, the two ends at half weight.
int drawRounded(eng::Random& random, int n);
// Draws whole numbers from `first` to first + n - 1 and keeps each one not held before, in
// the order drawn, until `held` holds `count` numbers (count <= n, or it never ends).
void drawDistinct(eng::Random& random, int n, std::vector<int>& held, size_t count, int first = 0);
// A random order of 0 to n - 1.
std::vector<int> drawOrder(eng::Random& random, int n);

}  // namespace vocales
