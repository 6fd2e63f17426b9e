// SPDX-License-Identifier: GPL-3.0-or-later
#include "Airplane.hpp"

#include <cmath>
#include <string>

#include "engine/scene/Stage.hpp"
#include "shell/Draws.hpp"
#include "shell/Main.hpp"

namespace vocales {

namespace {

constexpr const char* kVowels = "aeiou";
constexpr const char* kTiles[6] = {"apractica", "epractica", "ipractica", "opractica", "upractica", "pajaro"};
constexpr int kPlain = 5;

struct BirdRow {
    const char* clip;
    const char* box;
    const char* cls;  // its clip class in the artwork
    int crash, vanish;
    int Airplane::*draw;
};
constexpr BirdRow kBirds[5] = {
    {"Pajaro1", "NuevoPajaro1", "PajaroVuelo1MC", 58, 69, &Airplane::EVALUAR1},
    {"Pajaro2", "NuevoPajaro2", "PajaroVuelo2MC", 57, 70, &Airplane::EVALUAR2},
    {"Pajaro3", "NuevoPajaro3", "PajaroVuelo3MC", 58, 73, &Airplane::EVALUAR3},
    {"Pajaro4", "NuevoPajaro4", "PajaroVuelo4MC", 57, 78, &Airplane::EVALUAR4},
    {"Pajaro5", "NuevoPajaro5", "PajaroVuelo5MC", 57, 80, &Airplane::EVALUAR5},
};

// The sequences, by the vowel in each slot (0 a ... 4 u). No two neighbours are the same.
constexpr int kSequences[6][4] = {
    {0, 2, 4, 3},  // a i u o
    {1, 4, 0, 2},  // e u a i
    {4, 3, 0, 2},  // u o a i
    {1, 2, 4, 0},  // e i u a
    {1, 3, 1, 3},  // e o e o
    {2, 1, 2, 4},  // i e i u
};

constexpr Snd kSearch[5] = {Snd::BuscaASonido, Snd::BuscaESonido, Snd::BuscaISonido, Snd::BuscaOSonido,
                            Snd::BuscaUSonido};

// The marker: where each catch plays it from, and which slot each stretch of frames shows.
constexpr int kMarkerCatch[3] = {10, 25, 45};  // catching slot 1, 2, 3
constexpr int kMarkerDone = 61;                 // catching slot 4
int markerSlot(int frame) {
    if (frame <= 9) return 0;
    if (frame <= 24) return 1;
    if (frame <= 44) return 2;
    if (frame <= 60) return 3;
    return -1;
}

constexpr int kPlaneStraight = 1, kPlaneLeft = 2, kPlaneRight = 3;
constexpr int kCrashFrame = 25;  // of the aeroplane's inner clip
constexpr double kSteer = 20;

constexpr const char* kCheck = "onCheckColicion";
constexpr const char* kRelease = "onSueltaVuelo";

// The two steering pads, each the mirror of the other: its press and release handlers, the
// tick that moves the aeroplane while it is held, the bank it shows, and how far it may go.
struct Side {
    const char* pad;
    const char* press;
    const char* release;
    const char* move;
    int bank;
    double step;   // per tick
    double limit;  // the whole part of x stays beyond it, on the side the step moves away from
};
constexpr Side kSides[2] = {
    {"vueloIZQBT", "onTouchAAvionVuelaLeft", "onTouchAAvionVuelaUP", "onTouchAAvionVuelaACTIVA", kPlaneLeft,
     -kSteer, -75},
    {"vueloRIBT", "onTouchAAvionVuelaRi", "onTouchAAvionVuelaUPRi", "onTouchAAvionVuelaACTIVARI", kPlaneRight,
     kSteer, 545},
};

// The letter of vowel v in slot s of the sequence shown: ABuscar1 ... UBuscar4.
std::string slotName(int s, int v) {
    return std::string(1, char(kVowels[v] - 'a' + 'A')) + "Buscar" + std::to_string(s + 1);
}

}  // namespace

Airplane::Airplane(Main& m) : m_(m) {
    attachClipScripts();
    nameNodes();
}

// The frame steps of the birds' and aeroplane's clips, on every instance of their classes.
void Airplane::attachClipScripts() {
    auto& layout = m_.stage.layout();
    for (int b = 0; b < 5; ++b) {
        layout.onMake(kBirds[b].cls, [this, b](eng::Node& clip) {
            // every flight begins on frame 1 with a new draw
            clip.addStep(1, "sorteo", [this, b](eng::Node& n) { drawBird(b, n); });
            // the bird's stop frames end a flight: the next one starts at once
            if (const eng::ClipClass* cls = clip.clipClass())
                for (int f : cls->stops) clip.addStep(f, "nuevoVuelo", [](eng::Node& n) { n.gotoAndPlay(1); });
        });
    }
    // The aeroplane's frames turn its bank: into a steer, and back to level from one.
    layout.onMake("VuelodeAvionMC", [](eng::Node& clip) {
        auto bank = [](eng::Node& n) -> eng::Node* {
            eng::Node* inner = n.child("VuelodeAvioninner");
            return inner ? inner->child("banco") : nullptr;
        };
        clip.addStep(kPlaneStraight, "banco", [bank](eng::Node& n) {
            eng::Node* b = bank(n);
            if (!b) return;
            if (b->frame() >= 2 && b->frame() <= 4) b->gotoAndPlay(8);
            else if (b->frame() >= 5 && b->frame() <= 7) b->gotoAndPlay(10);
        });
        clip.addStep(kPlaneLeft, "banco", [bank](eng::Node& n) {
            eng::Node* b = bank(n);
            if (b && !(b->frame() >= 2 && b->frame() <= 4)) b->gotoAndPlay(2);
        });
        clip.addStep(kPlaneRight, "banco", [bank](eng::Node& n) {
            eng::Node* b = bank(n);
            if (b && !(b->frame() >= 5 && b->frame() <= 7)) b->gotoAndPlay(5);
        });
    });
}

void Airplane::drawBird(int b, eng::Node& clip) {
    int k = drawRounded(m_.random, 6);
    this->*kBirds[b].draw = k;
    int shown = k >= kPlain ? kPlain : k;
    for (int t = 0; t < 6; ++t)
        if (eng::Node* tile = clip.child(kTiles[t])) tile->visible = t == shown;
}

bool Airplane::onScreen() const { return m_.showing(Screen::Airplane); }

// The nodes the screen holds, and its exit buttons.
void Airplane::declare(std::vector<std::string>& n) const {
    auto add = [&n](const NodeRef& r) { n.push_back(r.name()); };
    for (const NodeRef* r : {&n_.plane, &n_.inner, &n_.planeBox, &n_.marker, &n_.win, &n_.restart}) add(*r);
    for (const Bird& b : n_.birds) {
        add(b.clip);
        add(b.box);
        for (auto& t : b.tiles) add(t);
    }
    for (auto& slot : n_.slots)
        for (auto& l : slot) add(l);
    for (auto& s : n_.stars) add(s);
    for (auto& p : n_.pads) add(p);
    n.insert(n.end(), {"ahomeBTAvion", "BTAtrasseis", "BTSiguienteseis"});
}

void Airplane::nameNodes() {
    auto ref = [this](std::string name) { return NodeRef(m_, std::move(name)); };
    n_.plane = ref("VuelodeAvion");
    n_.inner = ref("VuelodeAvion.VuelodeAvioninner");
    n_.planeBox = ref("toqueVuelodeAvion");
    for (int b = 0; b < 5; ++b) {
        Bird& bird = n_.birds[size_t(b)];
        bird.clip = ref(kBirds[b].clip);
        bird.box = ref(kBirds[b].box);
        for (int t = 0; t < 6; ++t) bird.tiles[size_t(t)] = ref(std::string(kBirds[b].clip) + "." + kTiles[t]);
    }
    for (int s = 0; s < 4; ++s)
        for (int v = 0; v < 5; ++v) n_.slots[size_t(s)][size_t(v)] = ref(slotName(s, v));
    n_.marker = ref("BuscarLetrasMC");
    for (int i = 0; i < 5; ++i) n_.stars[size_t(i)] = ref("star" + std::to_string(i + 1));
    n_.win = ref("ChequeBienAvionMC");
    n_.restart = ref("ReiniciarAvionBT");
    for (int s = 0; s < 2; ++s) n_.pads[size_t(s)] = ref(kSides[s].pad);
}

void Airplane::setUp() {
    hideScore();
    EvaluarPruebaSiguiente();
    m_.stage.addTick(kCheck, [this] { onCheckColicion(); });
    m_.onPress("ReiniciarAvionBT", "onTouchReiniciarAvionBT", [this] { onTouchReiniciarAvionBT(); });
    m_.exits({{"ahomeBTAvion", "onTouchahomeAvion", Screen::MainMenu},
              {"BTAtrasseis", "onTouchAtrasseis", Screen::BackRelay},
              {"BTSiguienteseis", "onTouchSiguienteseis", Screen::Memory1}},
             [this] { leave(); });
    for (int s = 0; s < 2; ++s) {
        m_.onPress(kSides[s].pad, kSides[s].press, [this, s] { startSteering(s); });
        m_.get(kSides[s].pad).bind(eng::Action::Release, kSides[s].release,
                                   [this, s](const eng::Pointer&) { stopSteering(s); });
    }
    // The finger that started a steer ends it wherever it lifts, not only on its own arrow.
    m_.stage.bindSurface(eng::Surface::Release, kRelease, [this](const eng::Pointer&) { endSteering(); });
}

// The five stars and the twenty slot letters go out.
void Airplane::hideScore() {
    for (auto& s : n_.stars) s->visible = false;
    for (auto& slot : n_.slots)
        for (auto& l : slot) l->visible = false;
}

int Airplane::vowelIn(int slot) const {
    for (int v = 0; v < 5; ++v)
        if (n_.slots[size_t(slot)][size_t(v)]->visible) return v;
    return -1;
}

void Airplane::searchVoice(int vowel) {
    if (vowel >= 0) m_.sounds.play(kSearch[vowel]);
}

void Airplane::EvaluarPruebaSiguiente() {
    EvaluarBarraLateral = 0;
    const int* seq = kSequences[drawRounded(m_.random, 5)];
    for (int s = 0; s < 4; ++s)
        for (int v = 0; v < 5; ++v) n_.slots[size_t(s)][size_t(v)]->visible = seq[s] == v;
    EvaluarSiguienteVocalSonido();
}

void Airplane::EvaluarSiguienteVocalSonido() {
    int slot = markerSlot(n_.marker->frame());
    if (slot >= 0) searchVoice(vowelIn(slot));
}

void Airplane::EvaluarprimeraLetraSonid() { searchVoice(vowelIn(0)); }

void Airplane::onCheckColicion() {
    if (!onScreen()) return;
    for (int b = 0; b < 5; ++b) {
        if (!m_.stage.hasTick(kCheck)) break;  // the win stopped the check: later meetings count for nothing
        Bird& bird = n_.birds[size_t(b)];
        int f = bird.clip->frame();
        if (f <= 33 || f >= 45 || !eng::boundsOverlap(*n_.planeBox, *bird.box)) continue;
        evaluartoqueFun(b);
        // both jumps leave frames 34 to 44, so a meeting counts once
        if (bird.tiles[kPlain]->visible) {
            bird.clip->gotoAndPlay(kBirds[b].crash);
            n_.inner->gotoAndPlay(kCrashFrame);
            m_.sounds.play(Snd::choqueconarbol);
        } else {
            bird.clip->gotoAndPlay(kBirds[b].vanish);
            m_.sounds.play(Snd::Desaparecer);
        }
    }
}

void Airplane::evaluartoqueFun(int b) {
    const Bird& bird = n_.birds[size_t(b)];
    int p = EvaluarBarraLateral;
    int v = vowelIn(p);
    if (v >= 0 && bird.tiles[size_t(v)]->visible) {
        if (p < 3) {
            EvaluarBarraLateral = p + 1;
            n_.marker->gotoAndPlay(kMarkerCatch[p]);
            EvaluarSiguienteVocalSonido();
        } else {
            EvaluarBarraLateral = 0;
            n_.marker->gotoAndPlay(kMarkerDone);
            EvaluarPruebaSiguiente();  // silent: the marker stands past slot 4
            StarEvalueFun();
        }
    } else if (bird.tiles[kPlain]->visible) {
        StarEvalueArbolFun();
    }
}

void Airplane::StarEvalueFun() {
    for (size_t i = 0; i < n_.stars.size(); ++i) {
        if (n_.stars[i]->visible) continue;
        n_.stars[i]->visible = true;
        if (i == n_.stars.size() - 1) {
            n_.win->gotoAndPlay(2);
            n_.restart->visible = true;
            m_.stage.removeTick(kCheck);
        }
        break;
    }
    if (!n_.stars.back()->visible) EvaluarprimeraLetraSonid();
}

void Airplane::StarEvalueArbolFun() {
    for (size_t i = n_.stars.size(); i-- > 0;)
        if (n_.stars[i]->visible) {
            n_.stars[i]->visible = false;
            return;
        }
}

void Airplane::startSteering(int side) {
    m_.stage.addTick(kSides[side].move, [this, side] { steer(side); });
    n_.plane->gotoAndPlay(kSides[side].bank);
}

void Airplane::stopSteering(int side) {
    m_.stage.removeTick(kSides[side].move);
    n_.plane->gotoAndPlay(kPlaneStraight);
}

void Airplane::steer(int side) {
    if (!onScreen()) return;
    const Side& s = kSides[side];
    n_.pads[size_t(side)]->pressedTicks = 2;  // a held pad stays pushed in
    double whole = std::trunc(n_.plane->x);
    if (s.step < 0 ? whole > s.limit : whole < s.limit) {
        n_.plane->x += s.step;
        n_.planeBox->x += s.step;
    }
}

// A release anywhere: the press that started a steer is over, so is its move.
void Airplane::endSteering() {
    if (!m_.stage.hasTick(kSides[0].move) && !m_.stage.hasTick(kSides[1].move)) return;
    for (const Side& s : kSides) m_.stage.removeTick(s.move);
    if (onScreen()) n_.plane->gotoAndPlay(kPlaneStraight);
}

void Airplane::onTouchReiniciarAvionBT() {
    n_.restart->visible = false;
    hideScore();
    EvaluarPruebaSiguiente();
    m_.stage.addTick(kCheck, [this] { onCheckColicion(); });
}

void Airplane::leave() {
    m_.stage.removeTick(kCheck);
    for (const Side& s : kSides) m_.stage.removeTick(s.move);
    m_.stage.unbindSurface(eng::Surface::Release, kRelease);
}

}  // namespace vocales
