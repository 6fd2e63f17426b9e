// Everything one run of the game is made of, put together the same way for the window,
// the headless driver and the tests.
#pragma once
#include <memory>
#include <string>

#include "engine/Art.hpp"
#include "engine/Audio.hpp"
#include "engine/Layout.hpp"
#include "engine/Lifecycle.hpp"
#include "engine/Platform.hpp"
#include "engine/Stage.hpp"
#include "engine/Store.hpp"
#include "engine/Trace.hpp"
#include "shell/Main.hpp"

namespace vocales {

struct GameOptions {
    std::string assetsDir;  // holds art/ and Sonidos/
    std::string dataDir;    // the local stores
    uint64_t seed = 0;
    eng::Trace::Sink traceSink;  // empty: no trace
    eng::Audio* audio = nullptr;   // null: silent
    eng::Device* device = nullptr; // null: a device that does nothing
    eng::Random* random = nullptr; // null: seeded from `seed`
};

// Build settings of the advertising unit and the two store pages.
Config buildConfig(const std::string& assetsDir);
// The assets folder: the one given, or the first of beside-the-program and the source tree.
std::string findAssets(const std::string& given, const std::string& programPath);

class Game {
public:
    // Loads the art and layout (AssetError names the broken file), then constructs Main.
    explicit Game(const GameOptions& opt);
    // Launch: the timeline starts on frame 1.
    void start() { main->start(); }

    eng::Trace trace;
    eng::ArtLibrary art;
    eng::Layout layout;
    eng::Stage stage;
    eng::StoreService stores;
    eng::Lifecycle lifecycle;
    eng::NullDevice nullDevice;
    eng::Platform platform;
    eng::SilentAudio silent;
    std::unique_ptr<eng::Random> ownRandom;
    eng::Random* random;
    std::unique_ptr<Main> main;
};

}  // namespace vocales

namespace vocales {
// The user's data folder for the stores.
std::string defaultDataDir();
}  // namespace vocales
