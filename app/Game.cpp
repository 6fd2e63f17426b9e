#include "Game.hpp"

#include <filesystem>

#include "shell/Screens.hpp"

#ifndef VOCALES_ID_BANNER
#define VOCALES_ID_BANNER "ca-app-pub-3940256099942544/6300978111"
#endif
#ifndef VOCALES_URL_APP_HERMANA1
#define VOCALES_URL_APP_HERMANA1 "https://play.google.com/store/apps/details?id=org.vocales.hermana1"
#endif
#ifndef VOCALES_URL_APP_HERMANA2
#define VOCALES_URL_APP_HERMANA2 "https://play.google.com/store/apps/details?id=org.vocales.hermana2"
#endif
#ifndef VOCALES_SOURCE_ASSETS
#define VOCALES_SOURCE_ASSETS ""
#endif

namespace vocales {

Config buildConfig(const std::string& assetsDir) {
    return {assetsDir, VOCALES_ID_BANNER, VOCALES_URL_APP_HERMANA1, VOCALES_URL_APP_HERMANA2};
}

std::string findAssets(const std::string& given, const std::string& programPath) {
    namespace fs = std::filesystem;
    if (!given.empty()) return given;
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(programPath), ec);
    for (fs::path p : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
        if (fs::is_directory(p / "art", ec)) return p.string();
    return VOCALES_SOURCE_ASSETS;
}

Game::Game(const GameOptions& opt)
    : art(opt.assetsDir + "/art"),
      layout(art),
      stage(layout, trace),
      stores(opt.dataDir, trace),
      platform(trace, opt.device ? *opt.device : nullDevice) {
    trace.setSink(opt.traceSink);
    layout.loadDir();
    stage.setTimeline({{Scene1, 1, 51}, {Scene2, 52, 101}, {Scene3, 153, 11}});
    if (opt.random) {
        random = opt.random;
    } else {
        ownRandom = std::make_unique<eng::SeededRandom>(opt.seed);
        random = ownRandom.get();
    }
    Services s{stage, platform, opt.audio ? *opt.audio : silent, *random, stores, lifecycle};
    main = std::make_unique<Main>(s, buildConfig(opt.assetsDir));
}

}  // namespace vocales

#include <SDL.h>

namespace vocales {
std::string defaultDataDir() {
    char* p = SDL_GetPrefPath("Vocales", "vocales");
    std::string s = p ? p : ".";
    SDL_free(p);
    if (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}
}  // namespace vocales
