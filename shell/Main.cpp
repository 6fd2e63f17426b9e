// SPDX-License-Identifier: GPL-3.0-or-later
#include "Main.hpp"

#include "engine/scene/Names.hpp"
#include "shell/EngineSettings.hpp"

#include <sstream>

#include "Draws.hpp"
#include "ScreenCheck.hpp"
#include "engine/scene/Fault.hpp"

namespace vocales {

// Members are built in the order Main.hpp declares them. `config` comes before the recordings,
// which read its folders from the member because `c` has been moved from. The screens receive
// *this while later members are still unbuilt, so their constructors must not use those.
Main::Main(Services s, Config c)
    : stage(s.stage),
      platform(s.platform),
      random(s.random),
      stores(s.stores),
      config(std::move(c)),
      capture(s.capture),
      voices(config.voicesDir),
      sharedVoices(config.sharedVoicesDir, false),
      sounds(s.audio, s.stage.trace(), s.random),
      letterStyles(*this),
      styleSelect(*this),
      settings(*this),
      voces(*this),
      menu(*this),
      learn(*this),
      matchDraw(*this),
      coloring(*this),
      tracing(*this),
      balloons(*this),
      airplane(*this),
      memory(*this),
      moreApps(*this),
      gate(*this),
      puzzle(*this),
      slideVowel(*this) {
    checkScreenNames(*this, stage.layout());
    Datos = stores.open("DatosUser");
    auto canvas = eng::Rect::of(0, 0, stage.width(), stage.height());
    shapes = std::make_shared<eng::StrokeLayer>("shapes", canvas, kFirstPen);
    shapesDib = std::make_shared<eng::StrokeLayer>("shapesDib", canvas, kFirstPen);
    sounds.load(config.assetsDir, {&voices, &sharedVoices});
    // The artwork's clips speak on their own frames (the Learn segments say their vowel and word).
    stage.layout().checkSounds([](const std::string& f) { return effectNamed(f).has_value(); });
    // Uses the same effectNamed() test as the check above; a name that is no effect plays nothing.
    stage.layout().onSound([this](const std::string& f) {
        if (auto s = effectNamed(f)) sounds.play(*s);
    });
    attachSetUps();
    letterStyles.attach();
    moreApps.startAds();
    s.lifecycle.onActivate([this] { handleActivate(); });
    s.lifecycle.onDeactivate([this] { handleDeactivate(); });
    s.lifecycle.onKey([this](eng::DeviceKey k) { handleKeys(k); });
}

// Ties each screen's set-up to its own frame, so navigation only has to move the timeline. The
// step keeps a reference to the row, so the rows of screenTable() must outlive it.
void Main::attachSetUps() {
    for (const ScreenRow& row : screenTable())
        if (row.setUp)
            stage.timeline().setStep(frameOf(row.screen), row.traceName, [this, &row] { row.setUp(*this); });
}

void Main::start() { go(Screen::Intro); }

// The frame is given within its scene, together with the scene's name. Scenes count from 1, so
// scene 1 is kScenes[0].
void Main::go(Screen s) {
    const ScreenRow& r = screenRow(s);
    stage.timeline().gotoAndStop(r.frame, kScenes[size_t(r.scene - 1)].name);
}

void Main::play(Screen s) {
    const ScreenRow& r = screenRow(s);
    stage.timeline().gotoAndPlay(r.frame, kScenes[size_t(r.scene - 1)].name);
}

// The frames a screen plays through after its own belong to it too (the praise between turns).
std::string Main::screenName() const {
    // Takes the named row with the latest frame not past the current one, whatever the table's
    // order. With screens at 10 and 40, frame 55 belongs to the second and frame 5 gives "frame
    // 5".
    const ScreenRow* at = nullptr;
    int now = stage.timeline().absolute();
    for (const ScreenRow& r : screenTable())
        if (r.traceName && frameOf(r.screen) <= now && (!at || frameOf(r.screen) > frameOf(at->screen))) at = &r;
    return at ? at->traceName : "frame " + std::to_string(now);
}

// True on the screen's own frame only, not on the frames played after it, which screenName() still
// counts as the screen's.
bool Main::showing(Screen s) const { return stage.timeline().absolute() == frameOf(s); }

void Main::quit() {
    // Pending values must be written before the platform is told to quit, or they could be lost.
    stores.writePending();
    platform.quit();
}

eng::Node* Main::find(const std::string& name) { return eng::findByName(stage.root(), name, eng::Match::First).node; }

eng::Node& Main::get(const std::string& name) {
    eng::Node* n = find(name);
    if (!n) throw eng::LookupFault("the " + screenName() + " screen has no \"" + name + "\"");
    return *n;
}

void Main::onPress(const std::string& control, const std::string& handler, std::function<void()> fn) {
    onPress(get(control), handler, std::move(fn));
}

void Main::onPress(eng::Node& control, const std::string& handler, std::function<void()> fn) {
    control.bind(eng::Action::Press, handler, [fn = std::move(fn)](const eng::Pointer&) { fn(); });
}

void Main::exits(std::initializer_list<Exit> rows, std::function<void()> leave) {
    for (const Exit& e : rows) {
        // Row and `leave` are copied into the handler, since the list is gone by the time a button
        // is pressed.
        onPress(e.button, e.handler, [this, e, leave] {
            // Holds its own copies because the gate may run it long after the press. A refused
            // gate runs none of it, so the screen carries on with nothing stopped.
            auto jump = [this, e, leave] {
                if (leave) leave();
                if (e.before) e.before();
                go(e.target);
            };
            // The settings exit, a Kiosk row, jumps at once when kiosk is off.
            if (e.gate == Gate::Always || (e.gate == Gate::Kiosk && config.family.kiosk)) gate.ask(jump);
            else jump();
        });
    }
}

void Main::bindSalir(const char* button) { onPress(button, "onTouchSalir", [this] { onTouchSalir(); }); }

void Main::traerAlFrente(eng::Node& clip) {
    if (clip.parent()) clip.parent()->raise(clip);
}

int Main::randomInt(int n) { return drawWhole(random, n); }

// In kiosk mode only a grown-up leaves the game or opens its settings.
void Main::onTouchSalir() {
    // The gate calls quit() only after the right tap; a wrong tap or the timeout leaves the game
    // running.
    if (config.family.kiosk) gate.ask([this] { quit(); });
    else quit();
}

void Main::handleActivate() { platform.keepAwake(); }

// A kiosk stays in front for the next child; elsewhere the game ends when it leaves the front.
void Main::handleDeactivate() {
    if (!config.family.kiosk) quit();
}

void Main::handleKeys(eng::DeviceKey key) {
    // A kiosk ignores the device keys altogether, without showing the gate.
    if (config.family.kiosk) return;
    if (key == eng::DeviceKey::Back || key == eng::DeviceKey::Home) quit();
}

}  // namespace vocales
