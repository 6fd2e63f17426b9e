// SPDX-License-Identifier: GPL-3.0-or-later
// What the sound catalogue costs: decoding all 28 files (off the main thread, so the start does
// not wait for it), and the memory they keep; and what starting a kept effect costs a tap (its
// decoder opened on the main thread) and the audio thread (one buffer of it decoded and mixed).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/platform/Platform.hpp"
#include "engine/platform/Random.hpp"
#include "engine/platform/sdl/Decode.hpp"
#include "engine/platform/sdl/SdlAudio.hpp"
#include "engine/scene/Trace.hpp"
#include "shell/Sounds.hpp"

namespace {

void LoadSoundCatalogue(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::Trace trace;
    eng::SeededRandom random(1);
    size_t bytes = 0;
    // One device at a time: the dummy driver opens no second one.
    for (auto _ : state) {
        eng::SdlAudio fresh;
        vocales::Sounds s(fresh, trace, random);
        s.load(ASSETS);
        fresh.finishLoading();  // decoding runs on the loader thread
        bytes = fresh.heldBytes();
    }
    if (bytes == 0) state.SkipWithError("no audio device opened: nothing was decoded");
    state.counters["held_MB"] = double(bytes) / (1 << 20);
}
BENCHMARK(LoadSoundCatalogue)->Unit(benchmark::kMillisecond);

void StartAKeptEffect(benchmark::State& state) {
    const std::atomic<bool> going{false};
    auto kept = eng::keepEffect(std::string(ASSETS) + "/Sonidos/IntentalodeNuevo.mp3", 44100, going);
    std::vector<int16_t> out(2048 * 2);
    for (auto _ : state) {
        eng::Mixer mixer(44100);
        auto reader = eng::openEffect(kept.mp3, 44100, kept.frames);
        if (state.range(0)) {
            mixer.play(std::move(reader));
            mixer.mix(out.data(), 2048);
        }
        benchmark::DoNotOptimize(out.data());
    }
}
// 0: opening its decoder (on a tap); 1: that and its first buffer (on the audio thread)
BENCHMARK(StartAKeptEffect)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
