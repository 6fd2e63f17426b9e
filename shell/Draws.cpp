// SPDX-License-Identifier: GPL-3.0-or-later
#include "Draws.hpp"

#include <algorithm>
#include <cmath>

#include "engine/platform/Random.hpp"

namespace vocales {

int drawWhole(eng::Random& random, int n) { return int(random.fraction() * n); }

// With n = 4, r = 0.1 gives floor(0.9) = 0 and r = 0.9 gives floor(4.1) = 4.
int drawRounded(eng::Random& random, int n) { return int(std::floor(random.fraction() * n + 0.5)); }

void drawDistinct(eng::Random& random, int n, std::vector<int>& held, size_t count, int first) {
    // Numbers in `held` on entry count towards `count` and are not drawn again. A repeat is
    // dropped, yet it has used up a fraction.
    while (held.size() < count) {
        int k = first + drawWhole(random, n);
        if (std::find(held.begin(), held.end(), k) == held.end()) held.push_back(k);
    }
}

std::vector<int> drawOrder(eng::Random& random, int n) {
    std::vector<int> order;
    drawDistinct(random, n, order, size_t(n));
    return order;
}

}  // namespace vocales
