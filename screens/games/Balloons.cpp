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
    // A colour with three letters leaves the last pointer null, so loops stop at letterCount and
    // don't run to 4.
    const char* letters[4];
    const char* vowels;
    // Compared with the display's current frame, not with the count of pops: red draws a or e at
    // frame 35, and e or o at 36.
    int threshold;
    int low[2], high[2];
};
constexpr Colour kRed{{"aENGRojo", "eENGRojo", "oENGRojo"}, "aeo", 36, {0, 1}, {1, 2}};
constexpr Colour kYellow{{"aENGAmarillo", "iENGAmarillo", "uENGAmarillo"}, "aiu", 60, {0, 1}, {1, 2}};
// The one colour with four letters, so its two pairs share none: e or i below frame 60, o or u
// from it on.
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
    // Pointers to members let one routine write each balloon's own public fields.
    int Balloons::*index;
    std::string Balloons::*vowel;
};
// A row's place here is also its index in live_ and the number its press handler passes on, so all
// three must keep the same order.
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
// The 36 and 60 are also the colours' thresholds: the fourth e and the fourth i move the display
// to the frame where draws shift to later vowels. Change them together.
constexpr int kStretch[5] = {13, 36, 60, 85, 115};
constexpr int kRightPops = 20;
constexpr double kTopLimit = -50;

int letterCount(const Colour& c) { return int(std::char_traits<char>::length(c.vowels)); }

}  // namespace

// Letters are listed as paths under their balloon, such as "GloboRojo.aENGRojo".
void Balloons::declare(std::vector<std::string>& n) const {
    for (int i = 0; i < 10; ++i) {
        const Live& l = live_[size_t(i)];
        n.insert(n.end(), {l.balloon.name(), l.button.name(), l.burst.name()});
        const Colour& c = kRows[i].colour;
        for (int k = 0; k < letterCount(c); ++k) n.push_back(l.balloon.name() + "." + c.letters[k]);
    }
    for (const NodeRef* r : {&progress_, &toco_, &badge_, &win_, &restart_}) n.push_back(r->name());
    n.insert(n.end(), {"BTAtrascinco", "BTSiguienteCinco", "ahomeBTGlobos"});
}

Balloons::Balloons(Main& m)
    : m_(m),
      progress_(m, "AparecerLetrasMC"),
      toco_(m, "TocoVocal"),
      badge_(m, "TocoVocalInsignia"),
      win_(m, "ChequeBienGlobosMC"),
      restart_(m, "ReiniciarGlobos") {
    for (int i = 0; i < 10; ++i) live_[size_t(i)] = {{m, kRows[i].balloon}, {m, kRows[i].button}, {m, kRows[i].burst}};
}

void Balloons::setUp() {
    m_.onPress("ReiniciarGlobos", "onTouchReiniciarGlobos", [this] { onTouchReiniciarGlobos(); });
    m_.exits({{"BTAtrascinco", "onTouchAtrascinco", Screen::MatchDraw},
              {"BTSiguienteCinco", "onTouchSiguientecinco", Screen::Airplane},
              {"ahomeBTGlobos", "onTouchahomeGlobos", Screen::MainMenu}},
             [this] { leave(); });
    eng::Node& toco = *toco_;
    // A text already set is kept. Otherwise it is taken from the drawing, or left empty when the
    // drawing is not a TextArt.
    if (!toco.text) {
        auto* t = dynamic_cast<const eng::TextArt*>(toco.drawing.get());
        toco.text = t ? t->text() : std::string();
    }

    NovisibleLetras();
    for (int i = 0; i < 10; ++i) globosaparecer(i);
    for (int i = 0; i < 10; ++i) m_.onPress(kRows[i].button, kRows[i].handler, [this, i] { onTouchGlobo(i); });
    m_.stage.addTick("onEnternAVANCEdeGlobos", [this] { onEnternAVANCEdeGlobos(); });
}

void Balloons::NovisibleLetras() {
    for (int i = 0; i < 10; ++i) {
        eng::Node& b = *live_[size_t(i)].balloon;
        const Colour& c = kRows[i].colour;
        for (int k = 0; k < letterCount(c); ++k)
            if (eng::Node* l = b.child(c.letters[k])) l->visible = false;
    }
}

// Puts the balloon and its button back at a low start height, then picks one of two letters by the
// display's frame. With red at frame 40 the pair is {1, 2}, so the balloon carries e or o.
void Balloons::globosaparecer(int row) {
    const Row& r = kRows[row];
    eng::Node& b = *live_[size_t(row)].balloon;
    eng::Node& bt = *live_[size_t(row)].button;
    b.y = r.secondSet ? 400 + m_.randomInt(50) : 410 + m_.randomInt(100);
    bt.y = b.y;
    const Colour& c = r.colour;
    int f = progress_->frame();
    const int* pair = f < c.threshold ? c.low : c.high;
    int index = pair[m_.randomInt(2)];
    for (int k = 0; k < letterCount(c); ++k)
        if (eng::Node* l = b.child(c.letters[k])) l->visible = k == index;
    // One index serves both the letter children and the vowels string, so a colour's two lists
    // must run in the same order.
    this->*r.index = index;
    this->*r.vowel = std::string(1, c.vowels[index]);
}

// All ten move before any is tested, so a replacement never sees a half-moved row.
void Balloons::onEnternAVANCEdeGlobos() {
    for (auto& l : live_) {
        eng::Node& b = *l.balloon;
        b.y -= YspeedGlobos;
        l.button->y = b.y;
    }
    // The limit itself still passes: at speed 4 a balloon launched from 410 reaches -50 after 115
    // ticks and is relaunched on the 116th, at -54.
    for (int i = 0; i < 10; ++i)
        if (live_[size_t(i)].balloon->y < kTopLimit) globosaparecer(i);
}

void Balloons::onTouchGlobo(int row) {
    const Row& r = kRows[row];
    m_.sounds.play(Snd::estallidoGlobo);
    eng::Node& b = *live_[size_t(row)].balloon;
    eng::Node& burst = *live_[size_t(row)].burst;
    // The burst takes the balloon's place before the relaunch below moves the balloon away.
    burst.x = b.x;
    burst.y = b.y;
    burst.gotoAndPlay(2);
    // A reference to the balloon's field, which globosaparecer overwrites, so showing and judging
    // the vowel must come before the relaunch.
    const std::string& v = this->*r.vowel;
    eng::showWords(*toco_, v);  // in the style the editor drew it with
    badge_->visible = true;
    // Only a single letter is judged; the initial "none" is not. An i is found at offset 2 and
    // judged as vowel 2.
    if (v.size() == 1) {
        const char* at = std::char_traits<char>::find("aeiou", 5, v[0]);
        if (at) evaluarVocal(int(at - "aeiou"));
    }
    // Relaunched after the judging, so the new draw already sees the frame a right pop moved the
    // display to.
    globosaparecer(row);
}

// The vowel wanted is the count divided by 4. At 5 that is 1, so an e is right and the display
// rests at kRest[1][1], frame 33; at 7 the fourth e plays it from 36. A wrong vowel leaves the
// count as it was.
void Balloons::evaluarVocal(int vowel) {
    const int n = VOCALactual;
    if (n < 0 || n >= kRightPops || n / 4 != vowel) {
        m_.sounds.SonidoDesprobacion();
        return;
    }
    ++VOCALactual;
    if (n % 4 < 3) progress_->gotoAndStop(kRest[vowel][n % 4]);
    else progress_->gotoAndPlay(kStretch[vowel]);
    if (VOCALactual < kRightPops) {
        m_.sounds.SonidoAprobacion();
        return;
    }
    // The win clip stands in for the praise.
    VOCALactual = 0;
    win_->gotoAndPlay(2);
    // Stops the rise; onTouchReiniciarGlobos adds the tick again under the same name.
    m_.stage.removeTick("onEnternAVANCEdeGlobos");
    restart_->visible = true;
    setSway(false);
}

void Balloons::onTouchReiniciarGlobos() {
    // Rewound before the launches below, because they choose their letters by this display's
    // frame.
    progress_->gotoAndPlay(1);
    VOCALactual = 0;
    NovisibleLetras();
    for (int i = 0; i < 10; ++i) globosaparecer(i);
    restart_->visible = false;
    m_.stage.addTick("onEnternAVANCEdeGlobos", [this] { onEnternAVANCEdeGlobos(); });
    setSway(true);
}

// Balloons that stand still after a win stop swaying too, so the screen comes to rest.
void Balloons::setSway(bool on) {
    // Affects only the balloon clips' own animation; the rise comes from the tick.
    for (auto& l : live_) {
        if (on) l.balloon->play();
        else l.balloon->stop();
    }
}

// Runs on each of the three exits. The tick goes too, so the balloons don't keep rising once the
// screen is left; setUp adds it again.
void Balloons::leave() {
    VOCALactual = 0;
    m_.stage.removeTick("onEnternAVANCEdeGlobos");
}

}  // namespace vocales
