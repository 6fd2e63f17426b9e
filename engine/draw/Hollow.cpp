// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/draw/Hollow.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace eng {

namespace {

// A clear stretch narrower than this is not worth two parts.
constexpr int kLeast = 16;

struct Gap {
    int a = 0, b = 0;  // clear columns [a, b) of a row
    int width() const { return b - a; }
};

// The clear stretch of row y through its middle, when it is clear there and does not reach
// either side (a clear side is not a middle).
Gap gapOf(const unsigned char* data, int stride, int w, int y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    int c = w / 2;
    if (row[c] != 0) return {};
    int a = c, b = c + 1;
    while (a > 0 && row[a - 1] == 0) --a;
    while (b < w && row[b] == 0) ++b;
    if (a == 0 || b == w || b - a < kLeast) return {};
    return {a, b};
}

cairo_surface_t* copyOf(const unsigned char* data, int stride, int x, int y, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    unsigned char* to = cairo_image_surface_get_data(s);
    int ts = cairo_image_surface_get_stride(s);
    for (int j = 0; j < h; ++j)
        std::memcpy(to + size_t(j) * ts, data + size_t(y + j) * stride + size_t(x) * 4, size_t(w) * 4);
    cairo_surface_mark_dirty(s);
    return s;
}

struct Box {
    int x, y, w, h;
};

}  // namespace

std::vector<RasterPart> hollowOut(cairo_surface_t* raster) {
    if (cairo_image_surface_get_format(raster) != CAIRO_FORMAT_ARGB32) return {};
    const int w = cairo_image_surface_get_width(raster), h = cairo_image_surface_get_height(raster);
    if (w < 3 * kLeast || h < 3) return {};
    cairo_surface_flush(raster);
    const unsigned char* data = cairo_image_surface_get_data(raster);
    const int stride = cairo_image_surface_get_stride(raster);
    // Bands of rows, each clear over one stretch (or over none): a band ends where its rows'
    // common clear stretch would be an eighth narrower than one of them.
    std::vector<Gap> gaps(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) gaps[size_t(y)] = gapOf(data, stride, w, y);
    std::vector<Box> boxes;
    for (int y = 0; y < h;) {
        Gap g = gaps[size_t(y)];
        const int first = g.width();
        int end = y + 1;
        for (; end < h; ++end) {
            const Gap& n = gaps[size_t(end)];
            if (first == 0) {
                if (n.width() != 0) break;
                continue;
            }
            Gap both{std::max(g.a, n.a), std::min(g.b, n.b)};
            if (both.width() < kLeast || both.width() * 8 < std::max(first, n.width()) * 7) break;
            g = both;
        }
        if (first == 0) {
            boxes.push_back({0, y, w, end - y});
        } else {
            boxes.push_back({0, y, g.a, end - y});
            boxes.push_back({g.b, y, w - g.b, end - y});
        }
        y = end;
    }
    size_t kept = 0;
    for (auto& b : boxes) kept += size_t(b.w) * b.h;
    if (boxes.size() > kMostRasterParts || kept * 3 > size_t(w) * h * 2) return {};
    std::vector<RasterPart> parts;
    for (auto& b : boxes) {
        cairo_surface_t* s = copyOf(data, stride, b.x, b.y, b.w, b.h);
        if (!s) {
            for (auto& p : parts) cairo_surface_destroy(p.surface);
            return {};
        }
        parts.push_back({s, b.x, b.y});
    }
    return parts;
}

}  // namespace eng
