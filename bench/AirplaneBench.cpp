// SPDX-License-Identifier: GPL-3.0-or-later
// The aeroplane game while everything moves: five birds flying, flapping and meeting the
// aeroplane, which steers from side to side. One tick, and one tick with a full frame drawn
// at a desktop's size.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <filesystem>

#include "Canvas.hpp"
#include "app/Game.hpp"
#include "engine/draw/Render.hpp"

namespace {

struct InFlight {
    vocales::Game g;
    eng::Node* plane = nullptr;
    bool right = true;

    static vocales::GameOptions options() {
        auto d = std::filesystem::temp_directory_path() / "vocales-bench";
        std::filesystem::create_directories(d);
        vocales::GameOptions o;
        o.assetsDir = ASSETS;
        o.dataDir = d.string();
        o.seed = 1;
        return o;
    }
    InFlight() : g(options()) {
        g.start();
        for (int i = 0; i < 25; ++i) g.stage.tick();
        tap("moldeMayusculaBT");
        tap("VueloBT");
        plane = &g.main->get("VuelodeAvion");
        press(right);
        // a few hundred ticks in: the birds are spread over their flights
        for (int i = 0; i < 300; ++i) tick();
    }
    eng::Point at(const char* name) { return *eng::paintedPoint(g.main->get(name)); }
    void tap(const char* name) {
        eng::Point p = at(name);
        g.stage.press(p);
        g.stage.release(p);
    }
    void press(bool toRight) { g.stage.press(at(toRight ? "vueloRIBT" : "vueloIZQBT")); }
    // Steer to one side, then back to the other.
    void tick() {
        if ((right && plane->x >= 545) || (!right && plane->x <= -75)) {
            g.stage.release({400, 240});
            right = !right;
            press(right);
        }
        g.stage.tick();
    }
};

void AirplaneTick(benchmark::State& state) {
    InFlight f;
    for (auto _ : state) f.tick();
}
BENCHMARK(AirplaneTick)->Unit(benchmark::kMicrosecond);

void AirplaneFrame(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    InFlight f;
    Canvas canvas(w, h, state.range(2));
    // one full cycle of every bird first, so the kept rasters are made
    for (int i = 0; i < 120; ++i) {
        f.tick();
        canvas.paint(f.g.stage.root());
    }
    canvas.startCounting();
    for (auto _ : state) {
        f.tick();
        canvas.paint(f.g.stage.root());
    }
    canvas.report(state);
}
BENCHMARK(AirplaneFrame)
    ->ArgNames({"w", "h", "changesOnly"})
    ->Args({800, 480, 0})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
