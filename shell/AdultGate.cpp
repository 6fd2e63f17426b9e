// SPDX-License-Identifier: GPL-3.0-or-later
#include "AdultGate.hpp"

#include "Draws.hpp"
#include "Main.hpp"
#include "engine/draw/Words.hpp"
#include "engine/scene/Fault.hpp"

namespace vocales {

namespace {

struct Digit {
    const char* button;  // the tile's name in the gate
    const char* es;      // the digit as the instruction names it
    const char* en;
};
// The digits 1 to 9 in order.
constexpr std::array<Digit, 9> kDigits{{
    {"PuertaUnoBT", "uno", "one"},     {"PuertaDosBT", "dos", "two"},       {"PuertaTresBT", "tres", "three"},
    {"PuertaCuatroBT", "cuatro", "four"}, {"PuertaCincoBT", "cinco", "five"}, {"PuertaSeisBT", "seis", "six"},
    {"PuertaSieteBT", "siete", "seven"}, {"PuertaOchoBT", "ocho", "eight"},  {"PuertaNueveBT", "nueve", "nine"},
}};
constexpr int kShown = 3;
constexpr double kSlotX[kShown] = {250, 400, 550};
constexpr const char* kTick = "PuertaAdultoTiempo";

// A part of the card; the start checks them all, so missing is a fault of the engine.
eng::Node& part(eng::Node& gate, const char* name) {
    eng::Node* n = gate.child(name);
    if (!n) throw eng::LookupFault(std::string("the grown-ups' gate has no \"") + name + "\"");
    return *n;
}

}  // namespace

void AdultGate::declare(std::vector<std::string>& n) {
    n.insert(n.end(), {"PuertaInstruccion", "PuertaInstruccionEN", "PuertaVelo", "PuertaPanel"});
    for (const Digit& d : kDigits) n.push_back(d.button);
}

void AdultGate::ask(std::function<void()> onPassed) {
    if (gate_) return;
    // Three different digits in a random order, then the one to tap.
    std::vector<int> shown;
    drawDistinct(m_.random, int(kDigits.size()), shown, kShown);
    wanted_ = shown[size_t(m_.randomInt(kShown))];

    gate_ = m_.stage.layout().makeSymbol(kSymbol, "PuertaAdultoMC", m_.stage.ticks());
    m_.stage.root().add(gate_);
    eng::Node& g = *gate_;
    const Digit& w = kDigits[size_t(wanted_)];
    eng::showWords(part(g, "PuertaInstruccion"), std::string("Para continuar, toca el ") + w.es);
    eng::showWords(part(g, "PuertaInstruccionEN"), std::string("To continue, tap ") + w.en);
    // A press beside the card is a wrong answer; one on the card itself is nothing.
    part(g, "PuertaVelo").bind(eng::Action::Press, "onTouchPuertaVelo", [this](const eng::Pointer&) { close(); });
    part(g, "PuertaPanel").bind(eng::Action::Press, "onTouchPuertaPanel", [](const eng::Pointer&) {});
    for (int slot = 0; slot < kShown; ++slot) {
        int d = shown[size_t(slot)];
        eng::Node& tile = part(g, kDigits[size_t(d)].button);
        tile.visible = true;
        tile.x = kSlotX[slot];
        tile.bind(eng::Action::Press, std::string("onTouch") + tile.name, [this, d](const eng::Pointer&) { answer(d); });
    }
    onPassed_ = std::move(onPassed);
    ticksLeft_ = kTimeoutTicks;
    timelineWasPlaying_ = m_.stage.timeline().playing();
    m_.stage.timeline().stop();
    m_.stage.addTick(kTick, [this] { onTick(); });
}

void AdultGate::close() {
    if (!gate_) return;
    m_.stage.removeTick(kTick);
    if (gate_->parent()) gate_->parent()->remove(*gate_);
    gate_.reset();
    onPassed_ = nullptr;
    if (timelineWasPlaying_) m_.stage.timeline().play();
}

void AdultGate::answer(int digit) {
    auto passed = std::move(onPassed_);
    bool right = digit == wanted_;
    close();
    if (right && passed) passed();
}

void AdultGate::onTick() {
    if (--ticksLeft_ <= 0) close();
}

}  // namespace vocales
