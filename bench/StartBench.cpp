// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and frame costs: construction to the first drawn frame, one tick, and one full
// redraw of the style screen at a phone's and a desktop's size.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <filesystem>

#include "app/Game.hpp"
#include "engine/draw/Damage.hpp"
#include "engine/draw/Render.hpp"

namespace {

std::string dataDir() {
    auto d = std::filesystem::temp_directory_path() / "vocales-bench";
    std::filesystem::create_directories(d);
    return d.string();
}

vocales::GameOptions options() {
    vocales::GameOptions o;
    o.assetsDir = ASSETS;
    o.dataDir = dataDir();
    o.seed = 1;
    return o;
}

void StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        vocales::Game g(options());
        g.start();
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 480);
        cairo_t* cr = cairo_create(s);
        eng::Renderer r;
        r.paintStage(cr, g.stage.root(), 800, 480, 800, 480);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
}
BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond);

void OneTick(benchmark::State& state) {
    vocales::Game g(options());
    g.start();
    for (int i = 0; i < 25; ++i) g.stage.tick();
    for (auto _ : state) g.stage.tick();
}
BENCHMARK(OneTick)->Unit(benchmark::kMicrosecond);

void RedrawStyleSelect(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    vocales::Game g(options());
    g.start();
    for (int i = 0; i < 25; ++i) g.stage.tick();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    eng::Renderer r;
    r.paintStage(cr, g.stage.root(), w, h, 800, 480);  // first frame fills the raster cache
    for (auto _ : state) r.paintStage(cr, g.stage.root(), w, h, 800, 480);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(RedrawStyleSelect)->Args({800, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// A frame of the window while the menu's landscape slides (the page turns back and forth), at
// 1920 x 1080: a tick, finding what changed, drawing and nothing else.
void FrameWhileAnimating(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    vocales::Game g(options());
    g.start();
    for (int i = 0; i < 25; ++i) g.stage.tick();
    auto tap = [&](const char* name) {
        eng::Node* n = g.stage.root().findDeep(name);
        auto p = n ? eng::paintedPoint(*n) : std::nullopt;
        if (!p) return;
        g.stage.press(*p);
        g.stage.release(*p);
    };
    tap("moldeMayusculaBT");
    for (int i = 0; i < 25; ++i) g.stage.tick();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    eng::Renderer r;
    eng::Damage damage;
    double k = std::min(w / 800.0, h / 480.0), ox = std::round((w - 800 * k) / 2), oy = std::round((h - 480 * k) / 2);
    auto frame = [&] {
        auto rects = eng::toPixels(damage.update(g.stage.root()), k, ox, oy, w, h, 800, 480);
        r.paintStage(cr, g.stage.root(), w, h, 800, 480, 0x2B2B3A, &rects);
    };
    frame();
    int t = 0;
    size_t pixels = 0;
    for (auto _ : state) {
        if (t % 24 == 0) tap(t % 48 == 0 ? "SiguienteMenuBT" : "AtrasMenuBT");
        ++t;
        g.stage.tick();
        auto rects = eng::toPixels(damage.update(g.stage.root()), k, ox, oy, w, h, 800, 480);
        for (auto& x : rects) pixels += size_t(x.w) * x.h;
        r.paintStage(cr, g.stage.root(), w, h, 800, 480, 0x2B2B3A, &rects);
    }
    state.counters["drawn_share"] = double(pixels) / (double(w) * h * double(state.iterations()));
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
BENCHMARK(FrameWhileAnimating)->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// What the window does on a tick where nothing moved: compare signatures, draw nothing.
void StillFrameCheck(benchmark::State& state) {
    vocales::Game g(options());
    g.start();
    for (int i = 0; i < 25; ++i) g.stage.tick();
    for (auto _ : state) benchmark::DoNotOptimize(eng::signature(g.stage.root()));
}
BENCHMARK(StillFrameCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
