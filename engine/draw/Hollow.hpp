// SPDX-License-Identifier: GPL-3.0-or-later
// A raster with a clear middle (a ring, a frame) kept as the parts around it. A pulsing ring is
// kept at every size it takes, and most of each is see-through: the parts hold a third or
// less of it. Painted one after the other, they give the pixels the whole raster gives, since
// a clear pixel leaves the target as it was.
#pragma once
#include <cairo.h>

#include <cstddef>
#include <vector>

namespace eng {

struct RasterPart {
    cairo_surface_t* surface = nullptr;
    int x = 0, y = 0;  // where it stands in the whole raster
};

// Each part is one more copy per frame, so a raster is cut into no more than this.
constexpr size_t kMostRasterParts = 24;

// The parts of an ARGB32 raster that leave out its clear middle, or none when that would not
// save at least a third of it. The caller owns the parts' surfaces.
std::vector<RasterPart> hollowOut(cairo_surface_t* raster);

}  // namespace eng
