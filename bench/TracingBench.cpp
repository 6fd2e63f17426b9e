// SPDX-License-Identifier: GPL-3.0-or-later
// Letter tracing's costs: one pointer move of a stroke with the screen's 179 checkpoints on it
// (the chosen style's are tested on every move), and one whole frame of the screen at
// 1920x1080 while the finger draws.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <filesystem>

#include "Canvas.hpp"
#include "app/Game.hpp"
#include "engine/draw/Render.hpp"

namespace {

vocales::GameOptions options() {
    vocales::GameOptions o;
    o.assetsDir = ASSETS;
    o.dataDir = (std::filesystem::temp_directory_path() / "vocales-bench-tracing").string();
    std::filesystem::create_directories(o.dataDir);
    o.seed = 1;
    return o;
}

// The game on the tracing screen in the style given, a stroke begun.
struct OnTracing {
    vocales::Game g{options()};
    explicit OnTracing(const char* styleButton) {
        g.start();
        for (int i = 0; i < 25; ++i) g.stage.tick();
        tap(styleButton);
        tap("DibujaBT");
        g.stage.press({400, 240});
    }
    void tap(const char* name) {
        auto p = *eng::paintedPoint(*g.main->find(name));
        g.stage.press(p);
        g.stage.release(p);
    }
};

// The finger goes round and round over the letters; the drawing is cleared now and then so the
// layer does not grow without end. Untouched checkpoints are the costly ones: the progress is
// reset on every lap.
void TracingMove(benchmark::State& state) {
    OnTracing t(state.range(0) ? "cartaMayusculaBT" : "moldeMayusculaBT");
    double a = 0;
    int n = 0;
    for (auto _ : state) {
        a += 0.05;
        t.g.stage.move({400 + 330 * std::cos(a), 240 + 90 * std::sin(3 * a)});
        if (++n % 2000 == 0) {
            t.g.main->shapesDib->clear();
            t.g.main->tracing.RestablecerpuntosdeTqueTrazo();
        }
    }
}
BENCHMARK(TracingMove)->Arg(0)->Arg(1)->ArgName("cursiveCapitals")->Unit(benchmark::kMicrosecond);

// One frame while drawing: a move, a tick (the instruction clips run) and the whole stage drawn, or
// only what changed.
void TracingFrame(benchmark::State& state) {
    OnTracing t("moldeMayusculaBT");
    const int w = int(state.range(0)), h = int(state.range(1));
    Canvas canvas(w, h, state.range(2));
    canvas.paint(t.g.stage.root());  // the first frame fills the raster cache
    canvas.startCounting();
    double a = 0;
    int n = 0;
    for (auto _ : state) {
        a += 0.05;
        t.g.stage.move({400 + 330 * std::cos(a), 240 + 90 * std::sin(3 * a)});
        t.g.stage.tick();
        canvas.paint(t.g.stage.root());
        if (++n % 500 == 0) t.g.main->shapesDib->clear();
    }
    canvas.report(state);
}
BENCHMARK(TracingFrame)->ArgNames({"w", "h", "changesOnly"})
    ->Args({1920, 1080, 0})->Args({1920, 1080, 1})->Args({3840, 2160, 0})->Args({3840, 2160, 1})->Unit(benchmark::kMillisecond);

}  // namespace
