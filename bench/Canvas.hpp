// SPDX-License-Identifier: GPL-3.0-or-later
// A picture the size of the window and the renderer that paints the stage into it, letterboxed
// as the window does, for the benchmarks that time a frame. A canvas that draws changes only
// works as the window does: it repaints what changed since its last frame (everything the first
// time), and counts the share of pixels that took, the share of frames drawn whole, and the
// slowest frame.
#pragma once
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>

#include "engine/draw/Damage.hpp"
#include "engine/draw/Render.hpp"

struct Canvas {
    Canvas(int width, int height, bool onlyChanges = false)
        : w(width), h(height), changesOnly(onlyChanges),
          surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)), cr(cairo_create(surface)) {}
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void paint(const eng::Node& root) {
        auto t0 = std::chrono::steady_clock::now();
        ++frames;
        if (!changesOnly) {
            renderer.paintStage(cr, root, w, h, 800, 480);
        } else {
            double k = std::min(w / 800.0, h / 480.0), ox = std::round((w - 800 * k) / 2),
                   oy = std::round((h - 480 * k) / 2);
            auto rects = eng::toPixels(damage.update(root), k, ox, oy, w, h, 800, 480);
            for (auto& x : rects) drawn += double(x.w) * x.h;
            if (rects.size() == 1 && rects[0].w == w && rects[0].h == h) ++whole;
            if (!rects.empty()) renderer.paintStage(cr, root, w, h, 800, 480, 0x2B2B3A, &rects);
        }
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // The timed loop's figures as counters: the slowest frame, and with changes only the share
    // of the window drawn and of frames drawn whole.
    void report(benchmark::State& state) {
        state.counters["slowest_ms"] = slowest;
        if (!changesOnly) return;
        state.counters["drawn_share"] = drawn / (double(w) * h * std::max(frames, 1.0));
        state.counters["whole_share"] = whole / std::max(frames, 1.0);
    }
    // Forgets what the frames so far drew, so the counters cover the timed loop only.
    void startCounting() { drawn = frames = whole = slowest = 0; }

    int w, h;
    bool changesOnly;
    cairo_surface_t* surface;
    cairo_t* cr;
    eng::Renderer renderer;
    eng::Damage damage;
    double drawn = 0, frames = 0, whole = 0, slowest = 0;
};
