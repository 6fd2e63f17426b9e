// The game executable: a window, or with --headless the scripted driver.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Driver.hpp"
#include "app/Game.hpp"
#include "engine/SdlAudio.hpp"
#include "engine/SdlWindow.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (auto& a : args)
        if (a == "--headless") return vocales::runHeadless(args, argv[0]);

    std::string assets;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--assets") assets = args[i + 1];
    eng::SdlAudio audio;
    eng::SdlDevice device;
    vocales::GameOptions opt;
    opt.assetsDir = vocales::findAssets(assets, argv[0]);
    opt.dataDir = vocales::defaultDataDir();
    opt.seed = uint64_t(SDL_GetPerformanceCounter());
    opt.audio = &audio;
    opt.device = &device;
    // For bug reports: the same trace as the headless driver writes, on standard error.
    if (std::getenv("VOCALES_TRACE")) opt.traceSink = [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); };
    try {
        vocales::Game game(opt);
        game.start();
        eng::WindowHooks hooks{[&] { game.main->quit(); }, [&] { return game.platform.quitting(); }};
        return eng::runWindow(game.stage, game.lifecycle, hooks);
    } catch (const eng::AssetError& e) {
        std::fprintf(stderr, "vocales: %s\n", e.what());
        return 1;
    }
}
