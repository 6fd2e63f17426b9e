// SPDX-License-Identifier: GPL-3.0-or-later
// What the renderer's own files share: small cairo helpers and the screen's backdrop.
#pragma once
#include <cairo.h>

#include <cmath>
#include <cstdint>

#include "engine/draw/Hash.hpp"
#include "engine/draw/Render.hpp"

namespace eng::parts {

inline void setRgb(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}

// Scales are kept to 1/256 so a raster is reused across frames at the same size.
inline double keptScale(double s) { return std::round(s * 256) / 256; }
inline uint64_t rasterKey(const Drawing* d, double sx, double sy) {
    return hashMix(hashMix(reinterpret_cast<uintptr_t>(d), bitsOf(sx)), bitsOf(sy));
}

inline cairo_matrix_t toCairo(const Affine& t) { return {t.a, t.b, t.c, t.d, t.e, t.f}; }

// A box whose pixel edges fit an int (a drawing blown up past any screen does not).
inline bool inPixels(const Rect& r) {
    auto ok = [](double v) { return std::fabs(v) < 1e9; };
    return ok(r.left) && ok(r.top) && ok(r.right) && ok(r.bottom);
}

inline bool plainlyPlaced(const Affine& t) { return t.b == 0 && t.c == 0 && t.a > 0 && t.d > 0; }

// The topmost drawing, in paint order, that stands plainly (no tint, no fade, not turned) and
// covers the whole stage: the screen's backdrop.
struct Backdrop {
    const Node* node = nullptr;
    Affine toStage;
};
Backdrop backdropOf(const Node& root, double stageW, double stageH);

const SvgDocument* documentOf(const Drawing* d);

// The pixels of a target drawn on as they lie (an image in memory, no transform, no offset), or
// none: only then may they be written without cairo.
struct Pixels {
    unsigned char* data = nullptr;
    cairo_format_t format = CAIRO_FORMAT_INVALID;
    int w = 0, h = 0, stride = 0;
    explicit operator bool() const { return data != nullptr; }
};
Pixels plainPixels(cairo_t* cr);

// Clips to the ring between an outer and an inner rectangle, as four plain boxes: cairo keeps
// a clip of boxes as a region, where a path with a hole costs a mask the size of the target.
void clipOutside(cairo_t* cr, int l, int t, int r, int b, int il, int it, int ir, int ib);

}  // namespace eng::parts
