// SPDX-License-Identifier: GPL-3.0-or-later
// The game executable: a window, or with --headless the scripted driver.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/Driver.hpp"
#include "app/Folders.hpp"
#include "app/Game.hpp"
#include "app/OneCopy.hpp"
#include "app/SettingsFile.hpp"
#include "app/Signals.hpp"
#include "engine/platform/sdl/SdlAudio.hpp"
#include "engine/platform/sdl/SdlCapture.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"
#include "shell/EngineSettings.hpp"

namespace {

// The folder that keeps the settings. When they cannot be kept the game still plays, with
// defaults, and says so once; a folder that can be read but not written still gives its values.
// `complaint` is how a store that cannot be written later is told, when nothing was said yet.
std::string dataFolder(const vocales::CommandLine& cl, eng::StoreService::Complaint& complaint) {
    std::string dir = cl.dataDir, problem;
    if (dir.empty()) {
        auto user = vocales::userDataFolder();
        dir = user.dir;
        problem = user.problem;
    }
    if (!dir.empty())
        if (auto p = vocales::dataDirProblem(dir)) problem = *p;
    auto say = [](const std::string& why) { std::fprintf(stderr, "vocales: settings will not be kept: %s\n", why.c_str()); };
    if (!problem.empty()) say(problem);
    else complaint = say;
    return dir;
}

// On a desktop without a display SDL would play into its offscreen driver, where nobody sees it;
// a driver chosen on purpose is the user's call.
bool noDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER");
#else
    return false;
#endif
}

// The machine's settings file, the user's, then the command line.
vocales::LaunchSettings launchSettings(const vocales::CommandLine& cl) {
    std::vector<std::string> warnings;
    auto files = vocales::settingsFiles(std::getenv("XDG_CONFIG_DIRS"), std::getenv("XDG_CONFIG_HOME"),
                                        std::getenv("HOME"));
    vocales::LaunchSettings s = vocales::loadSettings(files, warnings);
    for (auto& w : warnings) std::fprintf(stderr, "vocales: %s\n", w.c_str());
    vocales::LaunchSettings given;
    given.fullscreen = cl.fullscreen;
    given.kiosk = cl.kiosk;
    given.cursor = cl.cursor;
    given.adultGate = cl.adultGate;
    return vocales::overlay(s, given);
}

vocales::FamilySettings familyOf(const vocales::LaunchSettings& s) {
    vocales::FamilySettings f;
    f.adultGate = s.adultGate.value_or(true);
    f.kiosk = s.kiosk.value_or(false);
    f.firstMusicLevel = s.music.value_or(2);
    return f;
}

eng::SdlAudio* soundLeftRunning = nullptr;  // still held, so no leak check calls it lost

int playWindow(const vocales::LaunchSettings& settings, const vocales::CommandLine& cl, const std::string& assets,
               const std::string& dataDir,
              const eng::StoreService::Complaint& complaint) {
    vocales::endingSignalsAsTerminate();
    eng::SdlAudio& audio = *new eng::SdlAudio;
    // Quitting never waits for a sound still being decoded: the sound is then left running to the
    // process's end, which closes the device.
    struct LetGo {
        eng::SdlAudio& audio;
        ~LetGo() {
            if (audio.stopLoading()) delete &audio;
            else soundLeftRunning = &audio;
        }
    } letGo{audio};
    eng::SdlDevice device;
    eng::SdlCapture capture;
    vocales::GameOptions opt;
    opt.assetsDir = assets;
    opt.dataDir = dataDir;
    opt.storeComplaint = complaint;
    opt.seed = cl.seed ? *cl.seed : uint64_t(SDL_GetPerformanceCounter());
    opt.audio = &audio;
    opt.device = &device;
    opt.capture = &capture;
    opt.voicesDir = cl.voicesDir;
    opt.sharedVoicesDir = settings.voices.value_or("");
    opt.family = familyOf(settings);
    // For bug reports: the same trace as the headless driver writes, on standard error.
    if (std::getenv("VOCALES_TRACE")) opt.traceSink = [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); };
    // The game loads while the display opens; a game that cannot load opens no window.
    std::optional<vocales::Game> loaded;
    std::exception_ptr failed;
    auto load = [&] {
        try {
            loaded.emplace(opt);
            return true;
        } catch (...) {
            failed = std::current_exception();
            return false;
        }
    };
    bool display = eng::openDisplay(opt.family.kiosk, vocales::kMessagePrefix, load);
    try {
        if (failed) std::rethrow_exception(failed);
        if (!display) return 1;
        vocales::Game& game = *loaded;
        game.start();
        eng::WindowHooks hooks{[&] { game.main->quit(); }, [&] { return game.platform.quitting(); }};
        hooks.kiosk = opt.family.kiosk;
        hooks.fullscreen = hooks.kiosk ? std::optional<bool>(true) : settings.fullscreen;
        hooks.cursor = settings.cursor.value_or(true);
        hooks.title = vocales::kWindowTitle;
        hooks.messagePrefix = vocales::kMessagePrefix;
        hooks.backdrop = vocales::kInk;
        hooks.firstFrameVariable = vocales::kFirstFrameVariable;
        hooks.letGoUnshown = [&] { game.art.letGoUnshown(game.stage.root()); };
        return eng::runWindow(game.stage, game.lifecycle, hooks);
    } catch (const eng::AssetError& e) {
        std::fprintf(stderr, "vocales: %s\n", e.what());
        return 1;
    }
}

// A second start on the same settings leaves them to the copy that runs.
int runWindow(const vocales::LaunchSettings& settings, const vocales::CommandLine& cl, const std::string& assets,
              const std::string& dataDir, const eng::StoreService::Complaint& complaint) {
    vocales::OneCopy lock(dataDir);
    if (lock.result() == vocales::OneCopy::Result::Taken) {
        bool raised = lock.askToRaise();
        std::fprintf(stderr, "vocales: already running%s\n", raised ? "; its window is brought to the front" : "");
        return 0;
    }
    // No other window saves here now: what a save cut short by a power cut left can go.
    if (lock.result() == vocales::OneCopy::Result::Ours) eng::StoreService::removeStaleTemporaries(dataDir);
    vocales::startRaiseListener(eng::requestRaise);
    int status = playWindow(settings, cl, assets, dataDir, complaint);
    vocales::stopRaiseListener();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = vocales::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    const vocales::CommandLine& cl = parsed.line;
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "vocales: %s\n%s", parsed.error.c_str(), vocales::usageText());
        return 2;
    }
    if (cl.action == vocales::CommandLine::Action::Help) {
        std::fputs(vocales::helpText().c_str(), stdout);
        return 0;
    }
    if (cl.action == vocales::CommandLine::Action::Version) {
        std::printf("%s\n", vocales::versionText().c_str());
        return 0;
    }
    if (cl.action == vocales::CommandLine::Action::Window && noDisplay()) {
        std::fprintf(stderr, "vocales: no display (set DISPLAY or WAYLAND_DISPLAY, or use --headless)\n");
        return 1;
    }
    std::string assets = vocales::findAssets(cl.assets, argc > 0 ? argv[0] : "");
    if (auto problem = vocales::assetsProblem(assets)) {
        std::fprintf(stderr, "vocales: %s\n", problem->c_str());
        return 1;
    }
    eng::StoreService::Complaint complaint;
    std::string dataDir = dataFolder(cl, complaint);
    vocales::LaunchSettings settings = launchSettings(cl);
    if (cl.action == vocales::CommandLine::Action::Headless) {
        vocales::DriverRun run{assets, dataDir, cl.seed ? *cl.seed : std::random_device{}(), cl.voicesDir};
        run.family = familyOf(settings);
        run.sharedVoicesDir = settings.voices.value_or("");
        run.storeComplaint = complaint;
        return vocales::runHeadless(cl.script, cl.trace, run);
    }
    return runWindow(settings, cl, assets, dataDir, complaint);
}
