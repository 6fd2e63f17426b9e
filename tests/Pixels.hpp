// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures in the tests: a cairo image held for a scope, its pixels read, and two pictures
// compared with a tolerance, so a test sees what a child would see and no rounding of an edge.
#pragma once
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/scene/Geometry.hpp"

namespace vocales::test {

// The pixel at (x, y) as cairo keeps it: alpha, red, green, blue from the top byte down.
inline uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
}
// Its colour alone.
inline uint32_t rgbAt(cairo_surface_t* s, int x, int y) { return pixelAt(s, x, y) & 0xFFFFFF; }

// The largest difference of one channel between two pixels.
inline int channelGap(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int sh = 0; sh < 32; sh += 8) worst = std::max(worst, std::abs(int((a >> sh) & 255) - int((b >> sh) & 255)));
    return worst;
}

// An image surface, destroyed with its holder: made blank, or read from a PNG file.
class Picture {
public:
    Picture(int w, int h, cairo_format_t format = CAIRO_FORMAT_ARGB32)
        : s_(cairo_image_surface_create(format, w, h)) {}
    static Picture load(const std::string& png) { return Picture(cairo_image_surface_create_from_png(png.c_str())); }
    ~Picture() { cairo_surface_destroy(s_); }
    Picture(Picture&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Picture& operator=(Picture&&) = delete;

    cairo_surface_t* surface() const { return s_; }
    bool readable() const { return cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(s_); }
    int height() const { return cairo_image_surface_get_height(s_); }
    uint32_t at(int x, int y) const { return pixelAt(s_, x, y); }
    uint32_t rgb(int x, int y) const { return rgbAt(s_, x, y); }
    uint32_t alpha(int x, int y) const { return at(x, y) >> 24; }

private:
    explicit Picture(cairo_surface_t* s) : s_(s) {}
    cairo_surface_t* s_;
};

struct Difference {
    double mean = 0;       // mean absolute difference per colour channel, 0..255
    double farShare = 0;   // share of pixels off by more than the tolerance in some channel
    std::string problem;   // why the two could not be compared
};

// How far `b` is from `a` in colour over `area` (both whole when it is empty).
inline Difference compare(const Picture& a, const Picture& b, int tolerance, eng::Rect area = {}) {
    Difference d;
    if (!a.readable() || !b.readable()) {
        d.problem = std::string("cannot read the ") + (a.readable() ? "second" : "first") + " picture";
        return d;
    }
    if (a.width() != b.width() || a.height() != b.height()) {
        d.problem = "sizes differ";
        return d;
    }
    if (area.empty) area = eng::Rect::of(0, 0, a.width(), a.height());
    cairo_surface_flush(a.surface());
    cairo_surface_flush(b.surface());
    const unsigned char* p = cairo_image_surface_get_data(a.surface());
    const unsigned char* q = cairo_image_surface_get_data(b.surface());
    int sp = cairo_image_surface_get_stride(a.surface()), sq = cairo_image_surface_get_stride(b.surface());
    double sum = 0;
    long far = 0, n = 0;
    for (int y = int(area.top); y < int(area.bottom); ++y)
        for (int x = int(area.left); x < int(area.right); ++x) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                int v = std::abs(int(p[y * sp + x * 4 + c]) - int(q[y * sq + x * 4 + c]));
                sum += v;
                worst = std::max(worst, v);
            }
            far += worst > tolerance;
            ++n;
        }
    d.mean = sum / (3.0 * double(n));
    d.farShare = double(far) / double(n);
    return d;
}

// Two PNG files compared.
inline Difference comparePng(const std::string& a, const std::string& b, int tolerance) {
    Picture x = Picture::load(a), y = Picture::load(b);
    if (!x.readable() || !y.readable()) return {0, 0, "cannot read " + (x.readable() ? b : a)};
    return compare(x, y, tolerance);
}

}  // namespace vocales::test
