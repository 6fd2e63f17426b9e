// SPDX-License-Identifier: GPL-3.0-or-later
#include "Balloons.hpp"

#include "engine/draw/Text.hpp"
#include "engine/draw/Words.hpp"
#include "shell/Main.hpp"

namespace vocales {

namespace {

// A colour's letter children in the order the draw indexes them, its vowels, and the draw:
// below the threshold frame of the progress display one of `low`, from it on one of `high`.
struct Colour {
    const char* letters[4];
    const char* vowels;
    int threshold;
    int low[2], high[2];
};
constexpr Colour kRed{{"aENGRojo", "eENGRojo", "oENGRojo"}, "aeo", 36, {0, 1}, {1, 2}};
constexpr Colour kYellow{{"aENGAmarillo", "iENGAmarillo", "uENGAmarillo"}, "aiu", 60, {0, 1}, {1, 2}};
constexpr Colour kBlue{{"eENGAzul", "iENGAzul", "oENGAzul", "uENGAzul"}, "eiou", 60, {0, 1}, {2, 3}};
constexpr Colour kLightBlue{{"aENGCeleste", "eENGCeleste", "uENGCeleste"}, "aeu", 36, {0, 1}, {1, 2}};
constexpr Colour kOrange{{"aENGNaranja", "iENGNaranja", "oENGNaranja"}, "aio", 60, {0, 1}, {1, 2}};

// The balloon table, in the order the rise handles the balloons.
struct Row {
    const char* balloon;
    const char* button;
    const char* burst;  // drawn where the balloon popped
    const char* handler;
    const Colour& colour;
    bool secondSet;
    int Balloons::*index;
    std::string Balloons::*vowel;
};
const Row kRows[10] = {
    {"GloboRojo", "GloboRojoBT", "EstallidoRojo", "onTouchGloboRojo", kRed, false,
     &Balloons::vocaleENGrojo, &Balloons::quevocalenrojo},
    {"GloboAmarillo", "GloboAmarilloBT", "EstallidoAmarillo", "onTouchGloboAmarillo", kYellow, false,
     &Balloons::vocaleENGamarillo, &Balloons::quevocalenamarillo},
    {"GloboAzul", "GloboAzulBT", "EstallidoAzul", "onTouchGloboAzul", kBlue, false,
     &Balloons::vocaleENGazul, &Balloons::quevocalenazul},
    {"GloboCeleste", "GloboCelesteBT", "EstallidoCeleste", "onTouchGloboCeleste", kLightBlue, false,
     &Balloons::vocaleENGceleste, &Balloons::quevocalenceleste},
    {"GloboNaranja", "GloboNaranjaBT", "EstallidoNaranja", "onTouchGloboNaranja", kOrange, false,
     &Balloons::vocaleENGnaranja, &Balloons::quevocalennaranja},
    {"GloboRojo1", "GloboRojoBT1", "EstallidoRojo1", "onTouchGloboRojo1", kRed, true,
     &Balloons::vocaleENGrojo1, &Balloons::quevocalenrojo1},
    {"GloboAmarillo1", "GloboAmarilloBT1", "EstallidoAmarillo1", "onTouchGloboAmarillo1", kYellow, true,
     &Balloons::vocaleENGamarillo1, &Balloons::quevocalenamarillo1},
    {"GloboAzul1", "GloboAzulBT1", "EstallidoAzul1", "onTouchGloboAzul1", kBlue, true,
     &Balloons::vocaleENGazul1, &Balloons::quevocalenazul1},
    {"GloboCeleste1", "GloboCelesteBT1", "EstallidoCeleste1", "onTouchGloboCeleste1", kLightBlue, true,
     &Balloons::vocaleENGceleste1, &Balloons::quevocalenceleste1},
    {"GloboNaranja1", "GloboNaranjaBT1", "EstallidoNaranja1", "onTouchGloboNaranja1", kOrange, true,
     &Balloons::vocaleENGnaranja1, &Balloons::quevocalennaranja1},
};

// The progress display: where it rests after the first three right pops of each vowel, and
// where the fourth plays it from (the next stage, or the finale after the u).
constexpr int kRest[5][3] = {{8, 10, 12}, {31, 33, 35}, {55, 57, 59}, {80, 82, 84}, {104, 106, 108}};
constexpr int kStretch[5] = {13, 36, 60, 85, 115};
constexpr int kRightPops = 20;
constexpr double kTopLimit = -50;

int letterCount(const Colour& c) { return int(std::char_traits<char>::length(c.vowels)); }

}  // namespace

void Balloons::setUp() {
    m_.onPress("ReiniciarGlobos", "onTouchReiniciarGlobos", [this] { onTouchReiniciarGlobos(); });
    m_.exits({{"BTAtrascinco", "onTouchAtrascinco", Screen::MatchDraw},
              {"BTSiguienteCinco", "onTouchSiguientecinco", Screen::Airplane},
              {"ahomeBTGlobos", "onTouchahomeGlobos", Screen::MainMenu}},
             [this] { leave(); });
    // Every name the game reaches is looked up now, so a broken layout fails here, clearly.
    for (int i = 0; i < 10; ++i) {
        const Row& r = kRows[i];
        eng::Node& b = m_.get(r.balloon);
        for (int k = 0; k < letterCount(r.colour); ++k) m_.get(std::string(r.balloon) + "." + r.colour.letters[k]);
        live_[size_t(i)] = {b.weak_from_this(), m_.get(r.button).weak_from_this(), m_.get(r.burst).weak_from_this()};
    }
    progress_ = m_.get("AparecerLetrasMC").weak_from_this();
    eng::Node& toco = m_.get("TocoVocal");
    toco_ = toco.weak_from_this();
    if (!toco.text) {
        auto* t = dynamic_cast<const eng::TextArt*>(toco.drawing.get());
        toco.text = t ? t->text() : std::string();
    }
    badge_ = m_.get("TocoVocalInsignia").weak_from_this();
    m_.get("ChequeBienGlobosMC");

    NovisibleLetras();
    for (int i = 0; i < 10; ++i) globosaparecer(i);
    for (int i = 0; i < 10; ++i) m_.onPress(kRows[i].button, kRows[i].handler, [this, i] { onTouchGlobo(i); });
    m_.stage.addTick("onEnternAVANCEdeGlobos", [this] { onEnternAVANCEdeGlobos(); });
}

eng::Node* Balloons::node(const std::weak_ptr<eng::Node>& n) const { return n.lock().get(); }

void Balloons::NovisibleLetras() {
    for (int i = 0; i < 10; ++i) {
        eng::Node* b = node(live_[size_t(i)].balloon);
        if (!b) continue;
        const Colour& c = kRows[i].colour;
        for (int k = 0; k < letterCount(c); ++k)
            if (eng::Node* l = b->child(c.letters[k])) l->visible = false;
    }
}

void Balloons::globosaparecer(int row) {
    const Row& r = kRows[row];
    eng::Node* b = node(live_[size_t(row)].balloon);
    eng::Node* bt = node(live_[size_t(row)].button);
    if (!b || !bt) return;
    b->y = r.secondSet ? 400 + m_.randomInt(50) : 410 + m_.randomInt(100);
    bt->y = b->y;
    const Colour& c = r.colour;
    eng::Node* progress = node(progress_);
    int f = progress ? progress->frame() : 1;
    const int* pair = f < c.threshold ? c.low : c.high;
    int index = pair[m_.randomInt(2)];
    for (int k = 0; k < letterCount(c); ++k)
        if (eng::Node* l = b->child(c.letters[k])) l->visible = k == index;
    this->*r.index = index;
    this->*r.vowel = std::string(1, c.vowels[index]);
}

// All ten move before any is tested, so a replacement never sees a half-moved row.
void Balloons::onEnternAVANCEdeGlobos() {
    for (auto& l : live_) {
        eng::Node* b = node(l.balloon);
        eng::Node* bt = node(l.button);
        if (!b || !bt) continue;
        b->y -= YspeedGlobos;
        bt->y = b->y;
    }
    for (int i = 0; i < 10; ++i) {
        eng::Node* b = node(live_[size_t(i)].balloon);
        if (b && b->y < kTopLimit) globosaparecer(i);
    }
}

void Balloons::onTouchGlobo(int row) {
    const Row& r = kRows[row];
    m_.sounds.play(Snd::estallidoGlobo);
    eng::Node* b = node(live_[size_t(row)].balloon);
    eng::Node* burst = node(live_[size_t(row)].burst);
    if (b && burst) {
        burst->x = b->x;
        burst->y = b->y;
        burst->gotoAndPlay(2);
    }
    const std::string& v = this->*r.vowel;
    if (eng::Node* toco = node(toco_)) eng::showWords(*toco, v);  // in the style the editor drew it with
    if (eng::Node* badge = node(badge_)) badge->visible = true;
    if (v.size() == 1) {
        const char* at = std::char_traits<char>::find("aeiou", 5, v[0]);
        if (at) evaluarVocal(int(at - "aeiou"));
    }
    globosaparecer(row);
}

void Balloons::evaluarVocal(int vowel) {
    const int n = VOCALactual;
    if (n < 0 || n >= kRightPops || n / 4 != vowel) {
        m_.sounds.SonidoDesprobacion();
        return;
    }
    ++VOCALactual;
    if (eng::Node* progress = node(progress_)) {
        if (n % 4 < 3) progress->gotoAndStop(kRest[vowel][n % 4]);
        else progress->gotoAndPlay(kStretch[vowel]);
    }
    if (VOCALactual < kRightPops) {
        m_.sounds.SonidoAprobacion();
        return;
    }
    // The win clip stands in for the praise.
    VOCALactual = 0;
    m_.get("ChequeBienGlobosMC").gotoAndPlay(2);
    m_.stage.removeTick("onEnternAVANCEdeGlobos");
    m_.get("ReiniciarGlobos").visible = true;
    setSway(false);
}

void Balloons::onTouchReiniciarGlobos() {
    if (eng::Node* progress = node(progress_)) progress->gotoAndPlay(1);
    VOCALactual = 0;
    NovisibleLetras();
    for (int i = 0; i < 10; ++i) globosaparecer(i);
    m_.get("ReiniciarGlobos").visible = false;
    m_.stage.addTick("onEnternAVANCEdeGlobos", [this] { onEnternAVANCEdeGlobos(); });
    setSway(true);
}

// Balloons that stand still after a win stop swaying too, so the screen comes to rest.
void Balloons::setSway(bool on) {
    for (auto& l : live_)
        if (eng::Node* b = node(l.balloon)) {
            if (on) b->play();
            else b->stop();
        }
}

void Balloons::leave() {
    VOCALactual = 0;
    m_.stage.removeTick("onEnternAVANCEdeGlobos");
}

}  // namespace vocales
