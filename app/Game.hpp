// SPDX-License-Identifier: GPL-3.0-or-later
// Everything one run of the game is made of, put together the same way for the window,
// the headless driver and the tests.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/draw/ArtLibrary.hpp"
#include "engine/platform/Audio.hpp"
#include "engine/platform/Capture.hpp"
#include "engine/draw/Layout.hpp"
#include "engine/scene/Lifecycle.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Random.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/platform/Store.hpp"
#include "engine/scene/Trace.hpp"
#include "shell/Main.hpp"

namespace vocales {

struct GameOptions {
    std::string assetsDir;  // holds art/ and Sonidos/
    std::string dataDir;    // the local stores (empty: none are kept)
    uint64_t seed = 0;
    eng::Trace::Sink traceSink;  // empty: no trace
    eng::Audio* audio = nullptr;   // null: silent
    eng::Device* device = nullptr; // null: a device that does nothing
    eng::Random* random = nullptr; // null: seeded from `seed`
    FamilySettings family;
    // Store pages in place of the build's (for tests); each an https address of plain URL
    // characters, or std::invalid_argument.
    std::optional<std::array<std::string, 2>> storePages;
    eng::Capture* capture = nullptr; // null: no microphone
    std::string voicesDir;         // empty: "voces" in the data folder (none without one)
    std::string sharedVoicesDir;   // recordings for every user of the machine, read only
    eng::StoreService::Complaint storeComplaint;  // a store that cannot be written, said once
};

// Build settings of the advertising unit and the two store pages.
Config buildConfig(const std::string& assetsDir);
// An https address of plain URL characters: the only kind of store page the game opens.
bool isStorePage(const std::string& url);
// Where the grown-up's recordings are kept: `voicesDir`, or a folder of their own beside the stores.
std::string voicesFolder(const GameOptions& opt);

class Game {
public:
    // Checks the assets folder, loads the art and layout (AssetError names the folder or the
    // broken file), then constructs Main.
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
    eng::NoCapture noCapture;
    std::unique_ptr<eng::Random> ownRandom;
    eng::Random* random;
    std::unique_ptr<Main> main;
};

}  // namespace vocales
