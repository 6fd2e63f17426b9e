// SPDX-License-Identifier: GPL-3.0-or-later
// What the sound catalogue costs: decoding all 28 files (off the main thread, so the start does
// not wait for it), and the memory they keep.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/platform/Platform.hpp"
#include "engine/platform/Random.hpp"
#include "engine/platform/sdl/SdlAudio.hpp"
#include "engine/scene/Trace.hpp"
#include "shell/Sounds.hpp"

namespace {

void LoadSoundCatalogue(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::SdlAudio audio;
    eng::Trace trace;
    eng::SeededRandom random(1);
    size_t before = audio.decodedBytes();
    size_t bytes = 0;
    for (auto _ : state) {
        eng::SdlAudio fresh;
        vocales::Sounds s(fresh, trace, random);
        s.load(ASSETS);
        fresh.finishLoading();  // decoding runs on the loader thread
        bytes = fresh.decodedBytes();
    }
    state.counters["decoded_MB"] = double(bytes - before) / (1 << 20);
}
BENCHMARK(LoadSoundCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
