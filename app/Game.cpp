// SPDX-License-Identifier: GPL-3.0-or-later
#include "Game.hpp"

#include "app/Folders.hpp"
#include "screens/drawing/DrawingTools.hpp"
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

namespace vocales {

Config buildConfig(const std::string& assetsDir) {
    return {assetsDir, VOCALES_ID_BANNER, VOCALES_URL_APP_HERMANA1, VOCALES_URL_APP_HERMANA2};
}

std::string voicesFolder(const GameOptions& opt) {
    if (!opt.voicesDir.empty()) return opt.voicesDir;
    return opt.dataDir.empty() ? std::string() : opt.dataDir + "/voces";
}

Game::Game(const GameOptions& opt)
    : art(opt.assetsDir + "/art"),
      layout(art),
      stage(layout, trace),
      stores(opt.dataDir, trace, opt.storeComplaint),
      platform(trace, opt.device ? *opt.device : nullDevice) {
    trace.setSink(opt.traceSink);
    if (auto problem = assetsProblem(opt.assetsDir)) throw eng::AssetError(*problem);
    layout.loadDir();
    art.font(kToolsFont);  // missing, it would stop the game only on a drawing screen
    stage.setTimeline({{Scene1, 1, 51}, {Scene2, 52, 101}, {Scene3, 153, 11}, {Scene4, 164, 1}});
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
    main = std::make_unique<Main>(s, std::move(config));
}

}  // namespace vocales

