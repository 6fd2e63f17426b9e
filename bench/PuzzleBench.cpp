// SPDX-License-Identifier: GPL-3.0-or-later
// The puzzle screen's costs: one frame at 1920 x 1080 (whole, or only what changed) while a piece
// is dragged over the board, and laying out the next puzzle of a series (clearing the board of all 90 pieces).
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
    auto d = std::filesystem::temp_directory_path() / "vocales-bench";
    std::filesystem::create_directories(d);
    o.dataDir = d.string();
    o.seed = 1;
    return o;
}

// The game on the puzzle screen, first puzzle of a series laid out.
struct OnPuzzle {
    vocales::Game g{options()};
    OnPuzzle() {
        g.start();
        for (int i = 0; i < 25; ++i) g.stage.tick();
        g.main->go(vocales::Screen::Puzzle);
    }
    int first() const { return g.main->puzzle.vecR.front(); }
};

void PuzzleFrameWhileDragging(benchmark::State& state) {
    OnPuzzle p;
    const int w = int(state.range(0)), h = int(state.range(1));
    eng::Node& piece = p.g.main->get(vocales::Puzzle::pieceName(p.first(), 5));
    eng::Point at = *eng::paintedPoint(piece);
    p.g.stage.press(at);
    Canvas canvas(w, h, state.range(2));
    canvas.paint(p.g.stage.root());  // the first frame fills the raster cache
    canvas.startCounting();
    double t = 0;
    for (auto _ : state) {
        t += 1;
        // over the board and back, as a child's finger goes
        p.g.stage.move({at.x - 170 + 120 * std::sin(t / 9), at.y + 60 * std::cos(t / 7)});
        p.g.stage.tick();
        canvas.paint(p.g.stage.root());
    }
    p.g.stage.release(p.g.stage.pointer());
    canvas.report(state);
}
BENCHMARK(PuzzleFrameWhileDragging)->ArgNames({"w", "h", "changesOnly"})
    ->Args({1920, 1080, 0})->Args({1920, 1080, 1})->Args({3840, 2160, 0})->Args({3840, 2160, 1})->Unit(benchmark::kMillisecond);

void LayOutAPuzzle(benchmark::State& state) {
    OnPuzzle p;
    auto& puzzle = p.g.main->puzzle;
    for (auto _ : state) {
        puzzle.contarprocesoderompe = 1 + int(state.iterations() % 9);
        puzzle.IniciodeRompe();
    }
}
BENCHMARK(LayOutAPuzzle)->Unit(benchmark::kMicrosecond);

}  // namespace
