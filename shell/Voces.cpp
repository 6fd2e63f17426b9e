// SPDX-License-Identifier: GPL-3.0-or-later
#include "Voces.hpp"

#include <array>
#include <cmath>

#include "Main.hpp"
#include "engine/draw/Words.hpp"
#include "engine/platform/Voice.hpp"

namespace vocales {

namespace {

// Lets a grown-up pick one of the game's sounds, record a take of it and use that in place of the
// shipped voice, or go back. setUp hangs the handlers on the controls; a choice of group or sound
// drops the pending take and ends in show, which redraws the screen from the fields. A recording
// runs from onTouchgrabar to onTouchparar, with a tick between them that moves the meter and stops
// at the limit. The take then waits in take_ and takeId_ until onTouchguardar stores it. While
// recording_ is true, the group and the sound stay fixed.
struct Group {
    const char* tab;
    Voices voices;
};
// The position here is the group number: setUp passes it to pickGroup and group_ keeps it, so
// reordering the rows changes which group 0, the starting one, stands for.
constexpr std::array<Group, 5> kGroups{{
    {"BTgrupoVocales", Voices::Vowels},
    {"BTgrupoPalabras", Voices::Words},
    {"BTgrupoBusca", Voices::Find},
    {"BTgrupoAnimo", Voices::Feedback},
    {"BTgrupoFrases", Voices::Instructions},
}};
constexpr int kChips = 6;
constexpr const char* kTick = "onEnterFrameGrabando";

// The controls that need something to act on; without it they stand dimmed.
struct Action {
    const char* button;
    const char* caption;
};
constexpr Action kListenMine{"BTescucharGrabacion", "textoEscucharGrabacion"};
constexpr Action kKeep{"BTguardar", "textoGuardar"};
constexpr Action kBack{"BTvolverJuego", "textoVolverJuego"};

// Counts from 0 in the code and from 1 in the names: chip(0) is BTsonido1, and chip(5) is
// BTsonido6.
std::string chip(int i) { return "BTsonido" + std::to_string(i + 1); }

}  // namespace

void VocesScreen::declare(std::vector<std::string>& n) const {
    for (auto& g : kGroups) n.push_back(g.tab);
    for (int i = 0; i < kChips; ++i) {
        std::string k = std::to_string(i + 1);
        n.insert(n.end(), {chip(i), "textoSonido" + k, "grabadaSonido" + k});
    }
    for (const Action* a : {&kListenMine, &kKeep, &kBack}) n.insert(n.end(), {a->button, a->caption});
    n.insert(n.end(), {"BTescucharJuego", "BTgrabar", "BTparar", "BTvolverTodas", "BTsalirdevoces", "medidor",
                       "medidorNivel", "textoMensaje", "marcaGrupo", "marcaSonido", "textoFrase", "textoGrabar"});
}

void VocesScreen::setUp() {
    // Must come before pickGroup below, which does nothing while recording_ is true and would
    // leave the screen undrawn.
    recording_ = false;
    dropTake();
    for (int g = 0; g < int(kGroups.size()); ++g)
        m_.onPress(kGroups[size_t(g)].tab, std::string("onTouch") + kGroups[size_t(g)].tab, [this, g] { pickGroup(g); });
    for (int i = 0; i < kChips; ++i) m_.onPress(chip(i), "onTouch" + chip(i), [this, i] { pickSound(i); });
    m_.onPress("BTescucharJuego", "onTouchescucharJuego", [this] { m_.sounds.playShipped(sound_); });
    m_.onPress("BTgrabar", "onTouchgrabar", [this] { onTouchgrabar(); });
    m_.onPress("BTparar", "onTouchparar", [this] { onTouchparar(); });
    m_.onPress(kListenMine.button, "onTouchescucharGrabacion", [this] { onTouchescucharGrabacion(); });
    m_.onPress(kKeep.button, "onTouchguardar", [this] { onTouchguardar(); });
    m_.onPress(kBack.button, "onTouchvolverJuego", [this] { onTouchvolverJuego(); });
    m_.onPress("BTvolverTodas", "onTouchvolverTodas", [this] { m_.gate.ask([this] { volverTodas(); }); });
    m_.exits({{"BTsalirdevoces", "onTouchsalirdevoces", Screen::Settings}}, [this] { leave(); });
    say("");
    // group_ is not reset here, so a second setUp on the same object opens on the group used last,
    // at its first sound.
    pickGroup(group_);
}

std::vector<Snd> VocesScreen::groupSounds() const {
    std::vector<Snd> out;
    for (auto& e : soundCatalogue())
        if (e.group == kGroups[size_t(group_)].voices) out.push_back(e.field);
    return out;
}

// A group needs at least one sound in the catalogue, since front() on an empty list is undefined.
void VocesScreen::pickGroup(int group) {
    if (recording_) return;
    group_ = group;
    sound_ = groupSounds().front();
    dropTake();
    show();
}

// A group may have fewer sounds than there are chips; with four sounds, index 4 or 5 is refused.
void VocesScreen::pickSound(int index) {
    auto sounds = groupSounds();
    if (recording_ || index >= int(sounds.size())) return;
    sound_ = sounds[size_t(index)];
    dropTake();
    say("");
    show();
}

void VocesScreen::onTouchgrabar() {
    if (recording_) return;
    // Started before anything is changed, so when the microphone fails the earlier take can still
    // be heard and kept.
    if (!m_.capture.start()) {
        say("No hay micrófono, o el sistema no deja usarlo.");
        return;
    }
    dropTake();
    say("");
    recording_ = true;
    m_.sounds.holdMusic(true);  // the microphone should hear the grown-up, not the tune
    m_.stage.addTick(kTick, [this] { recordingTick(); });
    show();
}

void VocesScreen::recordingTick() {
    // The meter on a scale of decibels, so a soft voice still moves it.
    double level = m_.capture.level();
    // Level 1 is 0 dB and fills the bar; 0.1 is -20 dB, giving (-20 + 60) / 60 = 0.67; 0.001 is
    // -60 dB and falls to the 0.02 minimum. Zero gets -60 directly because its logarithm is minus
    // infinity.
    double db = level > 0 ? 20 * std::log10(level) : -60;
    m_.get("medidorNivel").scaleX = std::clamp((db + 60) / 60, 0.02, 1.0);
    // The limit is in samples, rate times seconds. Stopping here removes this tick from within its
    // own call.
    if (m_.capture.length() >= size_t(eng::kCaptureRate) * eng::kCaptureLimit) onTouchparar();
}

void VocesScreen::onTouchparar() {
    if (!recording_) return;
    // Cleared before say, which would otherwise keep the meter visible under the message.
    recording_ = false;
    m_.stage.removeTick(kTick);
    m_.sounds.holdMusic(false);
    take_ = eng::prepareVoice(m_.capture.stop(), eng::kCaptureRate, eng::kCaptureLimit);
    if (take_.empty()) say("No se oyó nada. Acércate al micrófono y vuelve a grabar.");
    else takeId_ = m_.sounds.loadTake(take_);
    show();
}

void VocesScreen::onTouchescucharGrabacion() {
    // A fresh take goes before the kept recording; with neither, nothing plays.
    if (takeId_ >= 0) m_.sounds.playTake(takeId_);
    else if (m_.sounds.recorded(sound_)) m_.sounds.play(sound_);
}

void VocesScreen::onTouchguardar() {
    if (take_.empty()) return;
    // On failure the take stays, so saving can be tried again.
    if (!m_.voices.keep(recordingName(sound_), take_, eng::kCaptureRate)) {
        say("No se pudo guardar la grabación.");
        return;
    }
    m_.sounds.refresh(sound_);
    dropTake();
    say("Guardada: el juego ya la usa.");
    show();
}

void VocesScreen::onTouchvolverJuego() {
    if (recording_ || !m_.voices.has(recordingName(sound_))) return;
    m_.voices.forget(recordingName(sound_));
    m_.sounds.refresh(sound_);
    say("");
    show();
}

void VocesScreen::volverTodas() {
    for (auto& e : soundCatalogue()) {
        if (e.group == Voices::None || !m_.voices.has(recordingName(e.field))) continue;
        m_.voices.forget(recordingName(e.field));
        m_.sounds.refresh(e.field);
    }
    dropTake();
    say("Vuelven las voces del juego.");
    show();
}

// Ends a recording without onTouchparar, so the samples are thrown away and no take is prepared or
// loaded. The music hold and the tick have to be undone here, or they would outlast the screen.
void VocesScreen::leave() {
    if (recording_) {
        m_.capture.stop();
        m_.sounds.holdMusic(false);
        m_.stage.removeTick(kTick);
        recording_ = false;
    }
    dropTake();
}

// Can be called repeatedly: -1 marks that no take is loaded, so a second call has nothing to
// release.
void VocesScreen::dropTake() {
    take_.clear();
    if (takeId_ >= 0) m_.sounds.dropTake(takeId_);
    takeId_ = -1;
}

void VocesScreen::say(const std::string& words) {
    eng::showWords(m_.get("textoMensaje"), words);
    m_.get("textoMensaje").visible = !words.empty();
    m_.get("medidor").visible = words.empty() || recording_;  // the message stands in its place
}

// Everything the screen shows follows from the group, the sound, the take and what is kept.
void VocesScreen::show() {
    for (int g = 0; g < int(kGroups.size()); ++g)
        if (g == group_) m_.get("marcaGrupo").x = m_.get(kGroups[size_t(g)].tab).x;
    auto sounds = groupSounds();
    for (int i = 0; i < kChips; ++i) {
        bool there = i < int(sounds.size());
        std::string n = std::to_string(i + 1);
        m_.get(chip(i)).visible = there;
        m_.get("textoSonido" + n).visible = there;
        m_.get("grabadaSonido" + n).visible = there && m_.sounds.recorded(sounds[size_t(i)]);
        if (!there) continue;
        // The catalogue is indexed by the value of Snd, so its entries must stand in the order of
        // that enum.
        eng::showWords(m_.get("textoSonido" + n), soundCatalogue()[size_t(sounds[size_t(i)])].says);
        if (sounds[size_t(i)] == sound_) {
            m_.get("marcaSonido").x = m_.get(chip(i)).x;
            m_.get("marcaSonido").y = m_.get(chip(i)).y;
        }
    }
    eng::showWords(m_.get("textoFrase"), std::string("«") + soundCatalogue()[size_t(sound_)].says + "»");
    m_.get("BTgrabar").visible = !recording_;
    m_.get("BTparar").visible = recording_;
    eng::showWords(m_.get("textoGrabar"), recording_ ? "Parar" : "Grabar");
    // The message has no field of its own: the visibility that say set is the state.
    bool message = m_.get("textoMensaje").visible;
    m_.get("medidor").visible = recording_ || !message;
    m_.get("medidorNivel").visible = recording_;
    if (recording_) m_.get("medidorNivel").scaleX = 0.02;
    // Only the look changes here; onTouchguardar and onTouchvolverJuego make their own checks.
    auto dim = [&](const Action& a, bool on) {
        m_.get(a.button).alpha = on ? 1 : 0.35;
        m_.get(a.caption).alpha = on ? 1 : 0.35;
    };
    dim(kListenMine, !recording_ && (takeId_ >= 0 || m_.sounds.recorded(sound_)));
    dim(kKeep, !recording_ && !take_.empty());
    dim(kBack, !recording_ && m_.voices.has(recordingName(sound_)));
}

}  // namespace vocales
