// SPDX-License-Identifier: GPL-3.0-or-later
// A full frame of the second memory level at 1920x1080 while six cards turn: three pairs on
// their way up or back, every tick a fresh set, as a child tapping fast makes them.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <filesystem>
#include <string>

#include "Canvas.hpp"
#include "app/Game.hpp"
#include "engine/draw/Render.hpp"

namespace {

void tapName(vocales::Game& g, const std::string& name) {
    auto p = eng::paintedPoint(g.main->get(name));
    if (!p) return;
    g.stage.press(*p);
    g.stage.release(*p);
}

void Memory2FrameWhileSixCardsTurn(benchmark::State& state) {
    vocales::GameOptions o;
    o.assetsDir = ASSETS;
    o.dataDir = (std::filesystem::temp_directory_path() / "vocales-bench").string();
    std::filesystem::create_directories(o.dataDir);
    o.seed = 1;
    vocales::Game g(o);
    g.start();
    for (int i = 0; i < 25; ++i) g.stage.tick();
    for (const char* b : {"moldeMayusculaBT", "SiguienteMenuBT", "MemoriaBT", "MasMemoriaBT"}) tapName(g, b);
    // Three wrong pairs: each press turns a card up, each second press turns its pair back.
    const char* cards[] = {"TarjetaN2A1BT", "TarjetaN2E1BT", "TarjetaN2I1BT",
                           "TarjetaN2O1BT", "TarjetaN2Avion1BT", "TarjetaN2Uvas1BT"};
    const int w = int(state.range(0)), h = int(state.range(1));
    Canvas canvas(w, h, state.range(2));
    int tick = 0;
    auto step = [&] {
        // a new set every 30 ticks, once the last has turned back down
        if (tick % 30 == 0)
            for (const char* c : cards) tapName(g, c);
        g.stage.tick();
        ++tick;
    };
    for (int i = 0; i < 60; ++i) {  // every frame of the turn once, so the kept rasters are made
        step();
        canvas.paint(g.stage.root());
    }
    canvas.startCounting();
    for (auto _ : state) {
        state.PauseTiming();
        do step();
        while (tick % 30 == 0 || tick % 30 >= 20);  // only the ticks on which the cards move
        state.ResumeTiming();
        canvas.paint(g.stage.root());
    }
    canvas.report(state);
}
BENCHMARK(Memory2FrameWhileSixCardsTurn)->ArgNames({"w", "h", "changesOnly"})
    ->Args({1920, 1080, 0})->Args({1920, 1080, 1})->Args({3840, 2160, 0})->Args({3840, 2160, 1})->Unit(benchmark::kMillisecond);

}  // namespace
