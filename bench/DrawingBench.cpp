// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing tools' costs: one frame of a stroke layer as the drawing grows, and one colour
// sample of a swatch and of a colouring page's part.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <random>

#include "engine/draw/Layout.hpp"
#include "engine/draw/Render.hpp"
#include "engine/draw/Sampling.hpp"
#include "engine/controls/StrokeLayer.hpp"

namespace {

void fill(eng::StrokeLayer& layer, int segments) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> x(0, 800), y(0, 480);
    layer.penTo({x(gen), y(gen)});
    for (int i = 0; i < segments; ++i) {
        if (i % 40 == 0) layer.penTo({x(gen), y(gen)});
        layer.setPen({double(4 + i % 20), uint32_t(gen()) & 0xffffff});
        layer.lineTo({x(gen), y(gen)});
    }
}

// A frame of the layer at window scale (x100 in the second argument); with a third argument of
// 1 the finger is drawing, so every frame also adds one segment.
void StrokeFrame(benchmark::State& state) {
    eng::StrokeLayer layer("shapes", eng::Rect::of(0, 0, 800, 480));
    fill(layer, int(state.range(0)));
    const double scale = double(state.range(1)) / 100;
    int w = int(800 * scale), h = int(480 * scale);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    eng::Renderer r;
    auto frame = [&] {
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, scale, scale);
        r.paint(cr, layer);
        cairo_destroy(cr);
    };
    frame();  // the first frame builds the kept picture
    double t = 0;
    const bool drawing = state.range(2) != 0;
    for (auto _ : state) {
        t += 1;
        if (drawing) layer.lineTo({400 + 300 * std::sin(t / 10), 240 + 200 * std::cos(t / 7)});
        frame();
    }
    cairo_surface_destroy(s);
}
BENCHMARK(StrokeFrame)
    ->ArgsProduct({{100, 10000}, {100, 225}, {0, 1}})
    ->ArgNames({"segments", "scale", "drawing"})
    ->Unit(benchmark::kMicrosecond);

struct Art {
    eng::ArtLibrary art{std::string(ASSETS) + "/art"};
    eng::Layout layout{art};
    Art() { layout.loadDir(); }
};

void SampleSwatch(benchmark::State& state) {
    Art a;
    auto sw = a.layout.makeSymbol("DibujoMuestraRojo", "c1COL", 0);
    sw->x = 140;
    sw->y = 2;
    for (auto _ : state) benchmark::DoNotOptimize(eng::sampleColour(*sw, {175, 38}));
}
BENCHMARK(SampleSwatch)->Unit(benchmark::kMicrosecond);

void SamplePagePart(benchmark::State& state) {
    Art a;
    auto page = a.layout.makeSymbol("oMoldeColorearMC_236", "OParaColorearMC", 0);
    eng::Node* part = page->findDeep("osoPart10ColorMC");
    eng::Point at = *eng::paintedPoint(*part);
    for (auto _ : state) benchmark::DoNotOptimize(eng::sampleColour(*part, at));
}
BENCHMARK(SamplePagePart)->Unit(benchmark::kMicrosecond);

}  // namespace

