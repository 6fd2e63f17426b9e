// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: it owns every screen, all game state and every handler, and the
// shared parts the screens reach through it (navigation, sounds, stores, the letter style).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Capture.hpp"
#include "engine/scene/Lifecycle.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Random.hpp"
#include "engine/platform/Recordings.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/controls/StrokeLayer.hpp"
#include "engine/platform/Store.hpp"
#include "shell/AdultGate.hpp"
#include "shell/LetterStyle.hpp"
#include "shell/Menu.hpp"
#include "shell/MoreApps.hpp"
#include "shell/Screens.hpp"
#include "shell/Settings.hpp"
#include "shell/Sounds.hpp"
#include "shell/Voces.hpp"
#include "screens/drawing/Coloring.hpp"
#include "screens/drawing/MatchDraw.hpp"
#include "screens/drawing/Tracing.hpp"
#include "screens/dragdrop/Puzzle.hpp"
#include "screens/dragdrop/SlideVowel.hpp"
#include "screens/games/Airplane.hpp"
#include "screens/games/Balloons.hpp"
#include "screens/games/Memory.hpp"
#include "screens/learn/Learn.hpp"

namespace vocales {

struct Services {
    eng::Stage& stage;
    eng::Platform& platform;
    eng::Audio& audio;
    eng::Random& random;
    eng::StoreService& stores;
    eng::Lifecycle& lifecycle;
    eng::Capture& capture;
};

// What a family or a school chooses, from the settings files and the command line.
struct FamilySettings {
    bool adultGate = true;     // the store links wait behind the grown-ups' gate
    bool kiosk = false;        // the child cannot leave: exit and settings behind the gate
    int firstMusicLevel = 2;   // the music level of a first launch (1 to 4)
};

// Values supplied with each build, and the family's settings.
struct Config {
    std::string assetsDir;
    std::string idBanner;
    std::string urlAppHermana1;  // with the other one empty too: no store links are offered
    std::string urlAppHermana2;
    FamilySettings family;
    // The grown-up's recordings (empty: none can be kept), and a folder of recordings for the
    // whole machine, read only, that plays where the grown-up has kept none.
    std::string voicesDir;
    std::string sharedVoicesDir;
};

class Main {
public:
    Main(Services services, Config config);
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // The timeline starts on its first frame; the opening plays from there.
    void start();

    eng::Stage& stage;
    eng::Platform& platform;
    eng::Random& random;
    eng::StoreService& stores;
    const Config config;

    // Navigation: show a screen and stop there, or play the timeline on from it.
    void go(Screen s);
    void play(Screen s);
    bool showing(Screen s) const;
    // The trace name of the screen shown now.
    std::string screenName() const;
    void quit();
    // A node of the screen shown now, by name or dot path; a missing one is a broken layout.
    eng::Node& get(const std::string& name);
    eng::Node* find(const std::string& name);
    void onPress(const std::string& control, const std::string& handler, std::function<void()> fn);
    void onPress(eng::Node& control, const std::string& handler, std::function<void()> fn);
    // Who may take a way out: anyone, a grown-up in kiosk mode only, or always a grown-up.
    enum class Gate { Open, Kiosk, Always };
    // A way out of a screen: its button and handler, where it leads, and what must happen
    // before the jump.
    struct Exit {
        const char* button;
        const char* handler;
        Screen target;
        std::function<void()> before = {};
        Gate gate = Gate::Open;
    };
    // Binds each row's button: `leave` (what must stop on every way out of the screen), the
    // row's own step, then the jump; behind the gate when the row asks for it.
    void exits(std::initializer_list<Exit> rows, std::function<void()> leave = {});
    // The ways out that the style screen and the menu share.
    static Exit settingsExit() { return {"BtConfig", "onTouchConfigscene1", Screen::Settings, {}, Gate::Kiosk}; }
    void bindSalir(const char* button);
    // Raises a clip above every other object of the screen.
    void traerAlFrente(eng::Node& clip);
    // A uniform whole number from 0 to n - 1.
    int randomInt(int n);

    // The exit buttons of the style screen and the menu.
    void onTouchSalir();
    // Lifecycle
    void handleActivate();
    void handleDeactivate();
    void handleKeys(eng::DeviceKey key);

    // Stores: the letter style's handle stays open all run; the music level's around each use.
    std::shared_ptr<eng::LocalStore> Datos;
    std::shared_ptr<eng::LocalStore> shared;
    int volumen = 0;

    eng::Capture& capture;
    eng::Recordings voices;
    eng::Recordings sharedVoices;
    Sounds sounds;
    // The two drawing layers live for the whole run.
    std::shared_ptr<eng::StrokeLayer> shapes;
    std::shared_ptr<eng::StrokeLayer> shapesDib;

    LetterStyles letterStyles;
    StyleSelect styleSelect;
    SettingsScreen settings;
    VocesScreen voces;
    Menu menu;
    Learn learn;
    MatchDraw matchDraw;
    Coloring coloring;
    Tracing tracing;
    Balloons balloons;
    Airplane airplane;
    Memory memory;
    MoreApps moreApps;
    AdultGate gate;
    Puzzle puzzle;
    SlideVowel slideVowel;

private:
    void attachSetUps();
};

}  // namespace vocales
