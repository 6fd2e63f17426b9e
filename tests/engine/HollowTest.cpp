// SPDX-License-Identifier: GPL-3.0-or-later
// Rasters kept without their clear middle: the parts paint exactly what the whole raster
// paints over any picture, and a raster is cut only when that saves a third of it.
#include <cairo.h>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/draw/Hollow.hpp"
#include "tests/Pixels.hpp"

using vocales::test::Picture;

namespace {

// A busy picture underneath, so a part painted twice or a pixel left out shows.
void busy(cairo_surface_t* s) {
    // Cairo must finish its pending drawing before the pixels are touched directly, and be told
    // afterwards that they changed.
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    // Rows are stepped by the stride in bytes, which cairo may make longer than the width times
    // four.
    int stride = cairo_image_surface_get_stride(s);
    // The product wraps at 32 bits and the shift leaves 24, so the top byte stays 0xFF and the
    // picture is opaque everywhere.
    for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(s); ++x)
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = 0xFF000000u | uint32_t((x * 37 + y * 101) * 2654435761u >> 8);
    cairo_surface_mark_dirty(s);
}

// The comparison is exact, with no tolerance, and walks the first picture's size, so both must be
// equally large.
size_t differing(const Picture& a, const Picture& b) {
    size_t n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

struct Shape {
    const char* what;
    int w, h;
    std::function<void(cairo_t*)> draw;
    bool cut;  // whether it is worth cutting
};

}  // namespace

TEST(Hollow, PartsPaintWhatTheWholeRasterPaintsAndOnlyPayingRastersAreCut) {
    const Shape shapes[] = {
        {"a pulsing ring: two round-cornered strokes, one half see-through", 158, 150,
         [](cairo_t* cr) {
             auto rounded = [cr](double x, double y, double w, double h, double r) {
                 // A new sub-path keeps the first arc from being joined to an earlier point. Cairo
                 // then links the four corner arcs with straight lines, which form the sides.
                 cairo_new_sub_path(cr);
                 cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
                 cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
                 cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
                 cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
                 cairo_close_path(cr);
             };
             // The odd scale and shift put the edges between pixels: x = 49 lands on (49 - 40.3) *
             // 1.31 = 11.397. That gives partly covered pixels, which would show a part painted
             // twice.
             cairo_scale(cr, 1.31, 1.31);
             cairo_translate(cr, -40.3, -43.1);
             rounded(49, 52, 102, 96, 20);
             cairo_set_line_width(cr, 7);
             cairo_set_source_rgba(cr, 1, 0.55, 0.26, 1);
             cairo_stroke(cr);
             rounded(43, 46, 114, 108, 25);
             cairo_set_line_width(cr, 4);
             cairo_set_source_rgba(cr, 1, 0.82, 0.25, 0.6);
             cairo_stroke(cr);
         },
         true},
        {"a thin frame", 300, 300,
         [](cairo_t* cr) {
             cairo_set_line_width(cr, 6);
             // The stroke reaches from 7.4 to 13.4 on the near sides, so a clear square about 273
             // wide is left of the 300.
             cairo_rectangle(cr, 10.4, 10.4, 279, 279);
             cairo_set_source_rgba(cr, 0, 0, 1, 0.9);
             cairo_stroke(cr);
         },
         true},
        {"a filled disc", 200, 200,
         [](cairo_t* cr) {
             cairo_arc(cr, 100, 100, 99, 0, 2 * M_PI);
             cairo_set_source_rgba(cr, 0, 1, 0, 1);
             cairo_fill(cr);
         },
         false},
        {"clear only at its sides", 300, 100,
         [](cairo_t* cr) {
             // Two thirds of this raster are clear, yet it stays whole because the clear area is
             // at its sides and not in its middle.
             cairo_rectangle(cr, 100, 0, 100, 100);
             cairo_set_source_rgba(cr, 1, 0, 0, 1);
             cairo_fill(cr);
         },
         false},
        {"a thick ring with a small hole", 200, 200,
         [](cairo_t* cr) {
             cairo_set_line_width(cr, 70);
             // The hole's radius is 62 - 35 = 27, so even the square around it is 54 x 54, or 2916
             // of 40000 pixels, far from a third.
             cairo_arc(cr, 100, 100, 62, 0, 2 * M_PI);
             cairo_set_source_rgba(cr, 0.2, 0.3, 0.4, 1);
             cairo_stroke(cr);
         },
         false},
        {"too narrow to cut", 40, 200,
         [](cairo_t* cr) {
             cairo_set_line_width(cr, 2);
             // By area the clear middle would pay, about 36 x 196 of 8000 pixels; it is the width
             // of 40 that rules it out.
             cairo_rectangle(cr, 1, 1, 38, 198);
             cairo_set_source_rgba(cr, 0, 0, 0, 1);
             cairo_stroke(cr);
         },
         false},
        {"nothing drawn", 100, 100, [](cairo_t*) {}, false},
    };
    for (auto& s : shapes) {
        Picture raster(s.w, s.h);
        cairo_t* cr = cairo_create(raster.surface());
        s.draw(cr);
        cairo_destroy(cr);
        // An empty list means that the raster is better kept whole, not that there is nothing to
        // paint.
        auto parts = eng::hollowOut(raster.surface());
        EXPECT_EQ(!parts.empty(), s.cut) << s.what;
        EXPECT_LE(parts.size(), eng::kMostRasterParts) << s.what;
        size_t kept = 0;
        for (auto& p : parts)
            kept += size_t(cairo_image_surface_get_width(p.surface)) * cairo_image_surface_get_height(p.surface);
        if (!parts.empty()) {
            // Multiplying both sides avoids a rounded division: of 300 x 300 pixels the parts may
            // hold at most 60000.
            EXPECT_LE(kept * 3, size_t(s.w) * s.h * 2) << s.what;
        }
        // over the same busy picture, at an odd place on it
        Picture whole(s.w + 30, s.h + 20), cut(s.w + 30, s.h + 20);
        busy(whole.surface());
        busy(cut.surface());
        cairo_t* a = cairo_create(whole.surface());
        cairo_set_source_surface(a, raster.surface(), 13, 7);
        cairo_paint(a);
        cairo_destroy(a);
        cairo_t* b = cairo_create(cut.surface());
        // The loop below releases every surface it paints, so the raster gets an extra reference
        // here; without it the loop would give up the one the picture holds.
        if (parts.empty()) parts.push_back({cairo_surface_reference(raster.surface()), 0, 0});  // kept whole
        for (auto& p : parts) {
            // A part's x and y are its place within the raster, added to the same (13, 7) at which
            // the whole one was painted.
            cairo_set_source_surface(b, p.surface, 13 + p.x, 7 + p.y);
            cairo_paint(b);
            cairo_surface_destroy(p.surface);
        }
        cairo_destroy(b);
        EXPECT_EQ(differing(whole, cut), 0u) << s.what;
    }
}
