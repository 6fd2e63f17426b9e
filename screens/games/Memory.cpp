// SPDX-License-Identifier: GPL-3.0-or-later
#include "Memory.hpp"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "MemoryCards.hpp"
#include "shell/Draws.hpp"
#include "shell/Main.hpp"

namespace vocales {

using namespace memory;

// What differs between the two levels; everything else is one routine for both.
struct Memory::Level {
    std::span<const Card> cards;
    std::span<const Slot> slots;
    int Memory::*open;
    int Memory::*pairs;
    int last;  // the pair counter's value when the last pair is found
    const char* win;
    const char* restart;
    void (Memory::*turnBack)();
};

namespace {
const Memory::Level kLevel1{kCards1, kSlots1, &Memory::Memoria, &Memory::MemoriaNivel, 4,
                            "ChequeBienMemoriaMC", "ReiniciarMemoriaBT", &Memory::cerrarmemoriainvalida};
const Memory::Level kLevel2{kCards2, kSlots2, &Memory::MemoriaN2, &Memory::MemoriaN2Nivel, 8,
                            "ChequeBienMemoriaN2MC", "ReiniciarMemoriaN2BT", &Memory::cerrarMemoriaN2invalida};
}  // namespace

Memory::Memory(Main& m) : m_(m) {
    // The card clips' frame steps. The second card of a pair jumps from its first turning
    // frame straight to the wrong-pair look (7) or to matched (45): its face then opens by
    // itself, so that card turns too; a card that was already up just stays up.
    for (const char* cls : kCardClasses) {
        m_.stage.layout().onMake(cls, [](eng::Node& card) {
            auto turning = std::make_shared<bool>(false);
            auto arrive = [turning](eng::Node& n) {
                if (*turning)
                    for (const char* part : {"cara", "brillo"})
                        if (eng::Node* c = n.child(part)) c->gotoAndPlay(2);
                *turning = false;
            };
            card.addStep(kDown, "rest", [turning](eng::Node&) { *turning = false; });
            card.addStep(kTurnUp, "turning", [turning](eng::Node&) { *turning = true; });
            card.addStep(kUp, "up", [turning](eng::Node&) { *turning = false; });
            card.addStep(kTurnDown, "wrong", arrive);
            card.addStep(kDownAgain, "down", [](eng::Node& n) { n.gotoAndStop(kDown); });
            card.addStep(kMatched, "matched", [arrive](eng::Node& n) {
                arrive(n);
                if (eng::Node* badge = n.child("hecho")) badge->gotoAndPlay(2);
            });
        });
    }
}

namespace {
void declareLevel(const Memory::Level& level, std::vector<std::string>& n) {
    for (const Card& c : level.cards) n.insert(n.end(), {c.name, c.touch});
    n.insert(n.end(), {level.win, level.restart});
}
}  // namespace

void Memory::declare1(std::vector<std::string>& n) const {
    declareLevel(kLevel1, n);
    n.insert(n.end(), {"MasMemoriaBT", "BTAtrasocho", "BTSiguienteOcho", "ahomeBTMemoria"});
}

void Memory::declare2(std::vector<std::string>& n) const {
    declareLevel(kLevel2, n);
    n.insert(n.end(), {"BTSiguienteNueve", "BTAtrasnueve"});
}

void Memory::setUp1() {
    m_.onPress("ReiniciarMemoriaBT", "onTouchReiniciarMemoria", [this] { restart(kLevel1); });
    m_.exits({{"MasMemoriaBT", "onTouchMasMemoria", Screen::Memory2},
              {"BTAtrasocho", "onTouchAtrasocho", Screen::Airplane},
              {"BTSiguienteOcho", "onTouchSiguienteOcho", Screen::Puzzle}},
             [this] { MemoriaNivel = 0; });
    m_.exits({{"ahomeBTMemoria", "onTouchahomeMemoria", Screen::MainMenu}});
    Memoria = 1;
    MemoriaNivel = 0;
    BarajearMemoria();
    bindCards(kLevel1);
}

// No home button on the second level: it is left by its back and next buttons.
void Memory::setUp2() {
    m_.onPress("ReiniciarMemoriaN2BT", "onTouchReiniciarMemoriaN2", [this] { restart(kLevel2); });
    m_.exits({{"BTSiguienteNueve", "onTouchBTSiguienteNueve", Screen::Puzzle},
              {"BTAtrasnueve", "onTouchAtrasnueve", Screen::Memory1}},
             [this] { MemoriaN2Nivel = 0; });
    MemoriaN2 = 1;
    MemoriaN2Nivel = 0;
    BarajearMemoriaN2();
    bindCards(kLevel2);
}

void Memory::BarajearMemoria() { deal(kLevel1); }
void Memory::BarajearMemoriaN2() { deal(kLevel2); }
void Memory::cerrarmemoriainvalida() { turnBack(kLevel1); }
void Memory::cerrarMemoriaN2invalida() { turnBack(kLevel2); }

void Memory::bindCards(const Level& level) {
    m_.get(level.win);  // every name the game uses is on the screen now, not at the first press
    for (size_t i = 0; i < level.cards.size(); ++i) {
        const Card& c = level.cards[i];
        m_.get(c.name);
        m_.onPress(c.touch, std::string("onTouch") + c.touch, [this, &level, i] { onTouchTarjeta(level, int(i)); });
    }
}

void Memory::onTouchTarjeta(const Level& level, int i) {
    eng::Node& card = m_.get(level.cards[size_t(i)].name);
    if (card.frame() == kMatched) return;
    card.gotoAndPlay(kTurnUp);  // also a card that was up or turning back
    int& open = this->*level.open;
    if (open == 1) {
        open = 2;
        m_.sounds.play(level.cards[size_t(i)].sound);
        return;
    }
    // The second card: judged at once, so two unjudged cards are never up together.
    eng::Node& partner = m_.get(level.cards[size_t(i ^ 1)].name);
    if (partner.frame() == kUp) {
        card.gotoAndPlay(kMatched);
        partner.gotoAndPlay(kMatched);
        m_.sounds.SonidoAprobacion();
        int& pairs = this->*level.pairs;
        if (pairs == level.last) {
            m_.get(level.win).gotoAndPlay(2);
            m_.get(level.restart).visible = true;
        } else {
            ++pairs;
        }
    } else {
        (this->*level.turnBack)();
    }
    open = 1;
}

void Memory::turnBack(const Level& level) {
    m_.sounds.SonidoDesprobacion();
    for (const Card& c : level.cards) {
        eng::Node& card = m_.get(c.name);
        if (card.frame() >= kTurnUp && card.frame() <= kUp) card.gotoAndPlay(kTurnDown);
    }
}

void Memory::deal(const Level& level) {
    std::vector<int> order = drawOrder(m_.random, int(level.cards.size()));
    for (size_t s = 0; s < level.cards.size(); ++s) {
        const Slot& slot = level.slots[size_t(order[s])];
        eng::Node& touch = m_.get(level.cards[s].touch);
        eng::Node& card = m_.get(level.cards[s].name);
        touch.x = slot.touch.x;
        touch.y = slot.touch.y;
        card.x = slot.card.x;
        card.y = slot.card.y;
    }
}

void Memory::restart(const Level& level) {
    deal(level);
    this->*level.open = 1;
    this->*level.pairs = 0;
    m_.get(level.restart).visible = false;
    m_.get(level.win).gotoAndStop(1);
    for (const Card& c : level.cards) m_.get(c.name).gotoAndPlay(kDown);
}

}  // namespace vocales
