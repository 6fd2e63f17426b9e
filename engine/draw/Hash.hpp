// SPDX-License-Identifier: GPL-3.0-or-later
// Folding values into a running hash: the numbers that change whenever something drawn changes,
// and the keys of kept rasters.
#pragma once
#include <bit>
#include <cstdint>

namespace eng {

[[nodiscard]] constexpr uint64_t hashMix(uint64_t h, uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

// A number's bits, to mix it in exactly.
[[nodiscard]] constexpr uint64_t bitsOf(double d) { return std::bit_cast<uint64_t>(d); }

}  // namespace eng
