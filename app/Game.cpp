// SPDX-License-Identifier: GPL-3.0-or-later
#include "Game.hpp"

#include <stdexcept>

#include "app/Folders.hpp"
#include "screens/drawing/DrawingTools.hpp"
#include "shell/EngineSettings.hpp"
#include "shell/Screens.hpp"

#ifndef VOCALES_ID_BANNER
// Stands in when the build gives no value; buildConfig() passes it on unchanged.
#define VOCALES_ID_BANNER "placeholder-banner"
#endif
#ifndef VOCALES_URL_APP_HERMANA1
#define VOCALES_URL_APP_HERMANA1 ""
#endif
#ifndef VOCALES_URL_APP_HERMANA2
#define VOCALES_URL_APP_HERMANA2 ""
#endif

namespace vocales {

// The values go in by position, so the order must match Config's fields. The voice folders, family
// settings and any lent store pages are filled in by the Game constructor.
Config buildConfig(const std::string& assetsDir) {
    return {assetsDir, VOCALES_ID_BANNER, VOCALES_URL_APP_HERMANA1, VOCALES_URL_APP_HERMANA2, {}};
}

bool isStorePage(const std::string& url) {
    static const std::string plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._~:/?#@!$&'()*+,=%-";
    return url.starts_with("https://") && url.size() > 8 &&
           url.find_first_not_of(plain) == std::string::npos;
}

// The given folder wins; else "voces" in the data folder; with neither, empty.
std::string voicesFolder(const GameOptions& opt) {
    if (!opt.voicesDir.empty()) return opt.voicesDir;
    return opt.dataDir.empty() ? std::string() : opt.dataDir + "/voces";
}

Game::Game(const GameOptions& opt)
    : art(opt.assetsDir + "/art"),
      layout(art, kInk),
      stage(layout, trace, kStageWidth, kStageHeight),
      stores(opt.dataDir, trace, opt.storeComplaint, kStoreHeader),
      platform(trace, opt.device ? *opt.device : nullDevice) {
    trace.setSink(opt.traceSink);
    // Checked before anything is loaded, so the error names the folder's trouble rather than the
    // first file missed.
    if (auto problem = assetsProblem(opt.assetsDir)) throw eng::AssetError(*problem);
    layout.loadDir();
    art.font(kToolsFont);  // missing, it would stop the game only on a drawing screen
    std::vector<eng::Timeline::Scene> scenes;
    for (const SceneRow& s : kScenes) scenes.push_back({s.name, s.first, s.length});
    stage.setTimeline(std::move(scenes));
    // A lent source wins and the seed is then unused. Otherwise `ownRandom` owns the source and
    // `random` only points to it.
    if (opt.random) {
        random = opt.random;
    } else {
        ownRandom = std::make_unique<eng::SeededRandom>(opt.seed);
        random = ownRandom.get();
    }
    Services s{stage, platform, opt.audio ? *opt.audio : silent, *random, stores, lifecycle,
               opt.capture ? *opt.capture : noCapture};
    Config config = buildConfig(opt.assetsDir);
    config.voicesDir = voicesFolder(opt);
    config.sharedVoicesDir = opt.sharedVoicesDir;
    config.family = opt.family;
    if (opt.storePages) {
        for (auto& page : *opt.storePages)
            if (!isStorePage(page)) throw std::invalid_argument("not a store page: " + page);
        config.urlAppHermana1 = (*opt.storePages)[0];
        config.urlAppHermana2 = (*opt.storePages)[1];
    }
    // Made last, since it takes the services and the finished config.
    main = std::make_unique<Main>(s, std::move(config));
}

}  // namespace vocales

