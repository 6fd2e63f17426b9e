// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlideVowel.hpp"

#include "shell/Main.hpp"

namespace vocales {

namespace {
// The five vowels by index (a, e, i, o, u): the clip the child slides, its place, and the
// names of its press and release handlers.
struct VowelRow {
    const char* vowel;
    const char* base;
    const char* pressHandler;
    const char* releaseHandler;
};
constexpr VowelRow kVowels[] = {
    {"VocalAselect", "VocalABase", "VocalAselectFUN", "VocalAselectstopFUN"},
    {"VocalEselect", "VocalEBase", "VocalEselectFUN", "VocalEselectstopFUN"},
    {"VocalIselect", "VocalIBase", "VocalIselectFUN", "VocalIselectstopFUN"},
    {"VocalOselect", "VocalOBase", "VocalOselectFUN", "VocalOselectstopFUN"},
    {"VocalUselect", "VocalUBase", "VocalUselectFUN", "VocalUselectstopFUN"},
};
constexpr eng::Point kSlots[] = {{175, 125}, {400, 125}, {625, 125}};
constexpr eng::Point kCentre{400, 280};
constexpr eng::Point kParked{1500, 1500};
constexpr const char* kWinButtons[] = {"GanoAprenderAtrasBT", "GanoAprenderReiniciarBT", "GanoAprenderSiguienteBT"};
constexpr int kTurns = 10;

void place(eng::Node& n, eng::Point p) {
    n.x = p.x;
    n.y = p.y;
}
}  // namespace

void SlideVowel::declare(std::vector<std::string>& n) const {
    for (auto& row : kVowels) n.insert(n.end(), {row.vowel, row.base});
    n.insert(n.end(), std::begin(kWinButtons), std::end(kWinButtons));
    n.insert(n.end(), {"GANOAprenderMC", "BTAtrasMarco", "BTSiguienteMarco", "aHomedesdenew"});
}

// Runs again after every turn, as turnEnd() comes back to this same screen. MarcosGano is kept on
// that trip, since only the exits below carry leave(), and it decides between another turn and the
// finale: after the tenth turnEnd() it is 10, which passes the test against kTurns - 1.
void SlideVowel::setUp() {
    m_.stage.timeline().stop();
    if (MarcosGano == 0) m_.sounds.play(Snd::deslizalavocal);
    SacarVocalespantalla();
    if (MarcosGano > kTurns - 1) {
        MarcosGano = 0;
        comodin = 0;
        m_.get("GANOAprenderMC").gotoAndPlay(2);
        showWinButtons(true);
    } else {
        OrganizarVocalesorden();
    }
    m_.exits({
        {"GanoAprenderAtrasBT", "BTAtrasFUNMarco", Screen::Learn},
        {"GanoAprenderSiguienteBT", "BTSiguienteFUNMarco", Screen::Coloring},
        {"BTAtrasMarco", "BTAtrasFUNMarco", Screen::Learn},
        {"BTSiguienteMarco", "BTSiguienteFUNMarco", Screen::Coloring},
        {"aHomedesdenew", "aHomedesdenewFUNMarco", Screen::MainMenu},
    }, [this] { leave(); });
    m_.onPress("GanoAprenderReiniciarBT", "onTouchReiniciarAprenderMarco", [this] { onTouchReiniciarAprenderMarco(); });
    for (int i = 0; i < 5; ++i) {
        eng::Node& v = m_.get(kVowels[i].vowel);
        m_.get(kVowels[i].base);
        v.bind(eng::Action::Press, kVowels[i].pressHandler, [this, i](const eng::Pointer&) { onPressVowel(i); });
        v.bind(eng::Action::Release, kVowels[i].releaseHandler, [this](const eng::Pointer&) { onReleaseVowel(); });
    }
}

void SlideVowel::praise() { m_.sounds.SonidoAprobacion(); }

void SlideVowel::turnEnd() {
    SacarVocalespantalla();
    ++MarcosGano;
    m_.go(Screen::SlideVowel);
}

// All five are parked, not just the three in play, so nothing of the last turn stays behind
// whichever vowels it drew.
void SlideVowel::SacarVocalespantalla() {
    for (auto& row : kVowels) {
        place(m_.get(row.vowel), kParked);
        place(m_.get(row.base), kParked);
    }
}

// The numbers drawn are indexes into kVowels: 3, 0, 4 puts the outlines of o, a and u at x 175,
// 400 and 625.
void SlideVowel::OrganizarVocalesorden() {
    // Three draws afresh until they differ: every ordered choice of three vowels is as likely.
    do {
        ordendevocal1 = m_.randomInt(5);
        ordendevocal2 = m_.randomInt(5);
        ordendevocal3 = m_.randomInt(5);
    } while (ordendevocal1 == ordendevocal2 || ordendevocal2 == ordendevocal3 || ordendevocal1 == ordendevocal3);
    // placed_ goes by vowel, not by slot, so a mark left from the last turn would refuse a vowel
    // drawn again in this one.
    placed_ = {};
    selecciondevocal();
    for (int slot = 0; slot < 3; ++slot) {
        eng::Node& base = m_.get(kVowels[slotVowel(slot)].base);
        place(base, kSlots[slot]);
        base.gotoAndPlay(2);
    }
}

// Brings in the vowels one at a time, with comodin counting those already brought in.
// OrganizarVocalesorden() makes the first call of a turn and each vowel landing on its outline
// makes the next, so the fourth call finds 3 and ends the turn. It needs comodin at 0 when a turn
// starts.
void SlideVowel::selecciondevocal() {
    switch (comodin) {
        case 0:
            OrdenAparecerymover1 = m_.randomInt(3);
            funcionvervocalencentro(OrdenAparecerymover1);
            comodin = 1;
            break;
        case 1:
            do OrdenAparecerymover2 = m_.randomInt(3);
            while (OrdenAparecerymover2 == OrdenAparecerymover1);
            funcionvervocalencentro(OrdenAparecerymover2);
            comodin = 2;
            break;
        case 2:
            // Slots 0, 1 and 2 add up to 3, so the one left is the remainder: after 2 and 0 it is
            // 3 - 2 - 0 = 1.
            OrdenAparecerymover3 = 3 - OrdenAparecerymover1 - OrdenAparecerymover2;
            funcionvervocalencentro(OrdenAparecerymover3);
            comodin = 3;
            break;
        default:
            comodin = 0;
            Esperaplay();
            break;
    }
}

int SlideVowel::slotVowel(int slot) const {
    return slot == 0 ? ordendevocal1 : slot == 1 ? ordendevocal2 : ordendevocal3;
}

// funcionvervocalencentro1 to 3: the vowel of a slot comes in at the centre spot.
void SlideVowel::funcionvervocalencentro(int slot) {
    eng::Node& v = m_.get(kVowels[slotVowel(slot)].vowel);
    place(v, kCentre);
    v.gotoAndPlay(2);
}

void SlideVowel::Esperaplay() { m_.play(Screen::SlidePraise); }

// A vowel in place is not picked up again. Dropping it on its outline a second time would call
// selecciondevocal() once more and bring in the next vowel while the current one still waits at
// the centre.
void SlideVowel::onPressVowel(int vowel) {
    if (placed_[size_t(vowel)]) return;
    m_.stage.startDrag(m_.get(kVowels[vowel].vowel));
}

// Whatever vowel the finger lets go lands here, even if the finger lifts over another one.
void SlideVowel::onReleaseVowel() {
    // Nothing is held when the press was refused, as on a vowel already in place, so such a
    // release changes nothing.
    eng::Node* dragged = m_.stage.dragged();
    if (!dragged) return;
    m_.stage.stopDrag();
    for (int i = 0; i < 5; ++i) {
        eng::Node& v = m_.get(kVowels[i].vowel);
        if (&v != dragged) continue;
        eng::Node& base = m_.get(kVowels[i].base);
        // Only the vowel's own outline counts. A miss sends it back to the centre and leaves
        // comodin as it is, so the same vowel is tried again.
        if (eng::boundsOverlap(v, base)) {
            v.x = base.x;
            v.y = base.y;
            placed_[size_t(i)] = true;
            m_.sounds.play(Snd::ponerpieza);
            selecciondevocal();
        } else {
            place(v, kCentre);
        }
        return;
    }
}

// Starts a new series on the spot, without setUp() and so without the spoken instruction. The
// vowels are parked and comodin is 0 already, both seen to by setUp() on the way to the finale.
void SlideVowel::onTouchReiniciarAprenderMarco() {
    MarcosGano = 0;
    showWinButtons(false);
    m_.get("GANOAprenderMC").gotoAndStop(1);
    OrganizarVocalesorden();
}

void SlideVowel::showWinButtons(bool shown) {
    for (const char* b : kWinButtons) m_.get(b).visible = shown;
}

void SlideVowel::leave() {
    comodin = 0;
    MarcosGano = 0;
}

}  // namespace vocales
