// SPDX-License-Identifier: GPL-3.0-or-later
// What a grown-up's recordings cost: making and keeping a take of five seconds of speech (the
// taps on stop and keep), and a start with every spoken sound recorded against one with none.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/Game.hpp"
#include "engine/platform/Capture.hpp"
#include "engine/draw/Render.hpp"
#include "engine/platform/sdl/SdlAudio.hpp"
#include "engine/platform/Voice.hpp"
#include "tests/Speech.hpp"

namespace {

namespace fs = std::filesystem;

std::string folder(const std::string& tag) {
    auto d = fs::temp_directory_path() / ("vocales-bench-" + tag);
    fs::remove_all(d);
    fs::create_directories(d);
    return d.string();
}

void KeepAFiveSecondTake(benchmark::State& state) {
    // Five seconds of talk as the microphone gives it (its limit), room noise under it.
    auto take = vocales::test::speech({0.1, 0.1, 15, 0.2, 0.002, 0});
    take.resize(size_t(eng::kCaptureRate) * eng::kCaptureLimit);
    std::string data = folder("keep");
    eng::SilentAudio audio;
    vocales::GameOptions o;
    o.assetsDir = ASSETS;
    o.dataDir = data;
    o.audio = &audio;
    vocales::Game g(o);
    for (auto _ : state) {
        auto ready = eng::prepareVoice(take, eng::kCaptureRate, eng::kCaptureLimit);
        g.main->voices.keep("a", ready, eng::kCaptureRate);
        g.main->sounds.refresh(vocales::Snd::ASonido);
        benchmark::DoNotOptimize(ready.data());
    }
}
BENCHMARK(KeepAFiveSecondTake)->Unit(benchmark::kMillisecond);

// Construction to the first drawn frame, with the sound device (SDL's dummy driver) as in the
// window, and 0 or 23 spoken sounds recorded.
void StartWithRecordings(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string data = folder("start-" + std::to_string(state.range(0)));
    {
        eng::Recordings mine(data + "/voces");
        auto take = eng::prepareVoice(vocales::test::speech({}), eng::kCaptureRate, eng::kCaptureLimit);
        for (int s = 1; s <= state.range(0); ++s) mine.keep(vocales::recordingName(vocales::Snd(s)), take, eng::kCaptureRate);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto audio = std::make_unique<eng::SdlAudio>();  // a device opened as the window opens it
        state.ResumeTiming();
        vocales::GameOptions o;
        o.assetsDir = ASSETS;
        o.dataDir = data;
        o.audio = audio.get();
        auto g = std::make_unique<vocales::Game>(o);
        g->start();
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 480);
        cairo_t* cr = cairo_create(s);
        eng::Renderer r;
        r.paintStage(cr, g->stage.root(), 800, 480, 800, 480);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        state.PauseTiming();
        audio->finishLoading();
        g.reset();  // the loader's work is off the main thread
        audio.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartWithRecordings)->Arg(0)->Arg(23)->Unit(benchmark::kMillisecond);

}  // namespace
