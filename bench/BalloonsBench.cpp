// SPDX-License-Identifier: GPL-3.0-or-later
// The balloon game while everything moves: ten balloons rising and swaying, a pop every
// half second (a burst, the progress display, sometimes a stage stretch). One tick, and one
// full frame at a desktop's size.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <filesystem>

#include "Canvas.hpp"
#include "app/Game.hpp"
#include "engine/draw/Render.hpp"

namespace {

const char* kButtons[] = {"GloboRojoBT",  "GloboAmarilloBT",  "GloboAzulBT",  "GloboCelesteBT",  "GloboNaranjaBT",
                          "GloboRojoBT1", "GloboAmarilloBT1", "GloboAzulBT1", "GloboCelesteBT1", "GloboNaranjaBT1"};

struct OnBalloons {
    vocales::Game g;
    int n = 0;

    static vocales::GameOptions options() {
        auto d = std::filesystem::temp_directory_path() / "vocales-bench";
        std::filesystem::create_directories(d);
        vocales::GameOptions o;
        o.assetsDir = ASSETS;
        o.dataDir = d.string();
        o.seed = 1;
        return o;
    }
    OnBalloons() : g(options()) {
        g.start();
        for (int i = 0; i < 25; ++i) g.stage.tick();
        tap("moldeMayusculaBT");
        tap("globosBT");
    }
    void tap(const char* name) {
        auto p = eng::paintedPoint(g.main->get(name));
        g.stage.press(*p);
        g.stage.release(*p);
    }
    // One tick of play; every twelfth a balloon is popped, and a won game starts again.
    void step() {
        if (++n % 12 == 0) {
            eng::Node& bt = g.main->get(kButtons[(n / 12) % 10]);
            bt.fire(eng::Action::Press, {{bt.x, bt.y}});
            if (g.main->get("ReiniciarGlobos").visible) tap("ReiniciarGlobos");
        }
        g.stage.tick();
    }
};

void BalloonsTick(benchmark::State& state) {
    OnBalloons b;
    for (int i = 0; i < 48; ++i) b.step();
    for (auto _ : state) b.step();
}
BENCHMARK(BalloonsTick)->Unit(benchmark::kMicrosecond);

// A frame after each tick (the tick itself not counted): the whole stage, or what changed.
void BalloonsFrame(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    OnBalloons b;
    Canvas canvas(w, h, state.range(2));
    // A lap of the sway and a few pops first, so the kept rasters are those of play.
    for (int i = 0; i < 96; ++i) {
        b.step();
        canvas.paint(b.g.stage.root());
    }
    canvas.startCounting();
    for (auto _ : state) {
        state.PauseTiming();
        b.step();
        state.ResumeTiming();
        canvas.paint(b.g.stage.root());
    }
    canvas.report(state);
}
BENCHMARK(BalloonsFrame)->ArgNames({"w", "h", "changesOnly"})->Args({1920, 1080, 0})->Args({1920, 1080, 1})->Args({3840, 2160, 0})->Args({3840, 2160, 1})->Unit(benchmark::kMillisecond);

}  // namespace
