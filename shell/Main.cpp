// SPDX-License-Identifier: GPL-3.0-or-later
#include "Main.hpp"

#include "shell/EngineSettings.hpp"

#include <sstream>

#include "Draws.hpp"

namespace vocales {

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
    Datos = stores.open("DatosUser");
    auto canvas = eng::Rect::of(0, 0, stage.width(), stage.height());
    shapes = std::make_shared<eng::StrokeLayer>("shapes", canvas, kFirstPen);
    shapesDib = std::make_shared<eng::StrokeLayer>("shapesDib", canvas, kFirstPen);
    sounds.load(config.assetsDir, {&voices, &sharedVoices});
    // The artwork's clips speak on their own frames (the Learn segments say their vowel and word).
    stage.layout().checkSounds([](const std::string& f) { return effectNamed(f).has_value(); });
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

void Main::attachSetUps() {
    for (const ScreenRow& row : screenTable())
        if (row.setUp)
            stage.timeline().setStep(frameOf(row.screen), row.traceName, [this, &row] { row.setUp(*this); });
}

void Main::start() { go(Screen::Intro); }

void Main::go(Screen s) {
    const ScreenRow& r = screenRow(s);
    stage.timeline().gotoAndStop(r.frame, kScenes[size_t(r.scene - 1)].name);
}

void Main::play(Screen s) {
    const ScreenRow& r = screenRow(s);
    stage.timeline().gotoAndPlay(r.frame, kScenes[size_t(r.scene - 1)].name);
}

bool Main::showing(Screen s) const { return stage.timeline().absolute() == frameOf(s); }

void Main::quit() {
    stores.writePending();
    platform.quit();
}

eng::Node* Main::find(const std::string& name) {
    eng::Node* n = &stage.root();
    std::stringstream ss(name);
    std::string part;
    bool first = true;
    while (std::getline(ss, part, '.')) {
        eng::Node* next = first && name.find('.') == std::string::npos ? n->findDeep(part) : n->child(part);
        if (!next && first) next = n->findDeep(part);
        if (!next) return nullptr;
        n = next;
        first = false;
    }
    return n == &stage.root() ? nullptr : n;
}

eng::Node& Main::get(const std::string& name) {
    eng::Node* n = find(name);
    if (!n)
        throw eng::AssetError("the layout of frame " + std::to_string(stage.timeline().absolute()) +
                              " has no \"" + name + "\"");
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
        onPress(e.button, e.handler, [this, e, leave] {
            auto jump = [this, e, leave] {
                if (leave) leave();
                if (e.before) e.before();
                go(e.target);
            };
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
    if (config.family.kiosk) gate.ask([this] { quit(); });
    else quit();
}

void Main::handleActivate() { platform.keepAwake(); }

// A kiosk stays in front for the next child; elsewhere the game ends when it leaves the front.
void Main::handleDeactivate() {
    if (!config.family.kiosk) quit();
}

void Main::handleKeys(eng::DeviceKey key) {
    if (config.family.kiosk) return;
    if (key == eng::DeviceKey::Back || key == eng::DeviceKey::Home) quit();
}

}  // namespace vocales
