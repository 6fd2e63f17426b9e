// SPDX-License-Identifier: GPL-3.0-or-later
#include "MatchDraw.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/scene/Stage.hpp"
#include "shell/Draws.hpp"
#include "shell/Main.hpp"

namespace vocales {

namespace {

// Judges each drawn line by the clips it begins and ends on. The shared tools call in through
// hooks: startTests marks the pair under the press, then judge compares the release with that mark
// and completes the pair, wipes everything or drops the mark. The five state fields, reached
// through the member pointers in the pair table, carry matches from stroke to stroke until all
// hold 4 and win runs. setUp puts the line layer into the scene and leave takes it out.
struct Pair {
    const char* vowel;
    const char* picture;
    int MatchDraw::*state;
};
// The order in which every test and judgement goes through the pairs.
constexpr std::array<Pair, 5> kJudgeOrder{{
    {"opractica", "osopractica", &MatchDraw::oletraprac},
    {"apractica", "avionpractica", &MatchDraw::aletraprac},
    {"epractica", "estrellapractica", &MatchDraw::eletraprac},
    {"ipractica", "islapractica", &MatchDraw::iletraprac},
    {"upractica", "uvaspractica", &MatchDraw::uletraprac},
}};

// The clips in the order the shuffle deals them, and the slots it deals them to.
constexpr std::array<const char*, 10> kClips{"apractica",     "epractica",        "ipractica",
                                             "opractica",     "upractica",        "avionpractica",
                                             "estrellapractica", "islapractica",  "osopractica",
                                             "uvaspractica"};
// The numbers from drawOrder index this table, so it needs one slot for each clip in kClips: five
// at y 125 and five at y 340.
constexpr std::array<eng::Point, 10> kSlots{{{106, 125}, {241, 125}, {387, 125}, {540, 125}, {704, 125},
                                             {106, 340}, {241, 340}, {387, 340}, {540, 340}, {704, 340}}};

ToolNames toolNames() {
    ToolNames n;
    n.suffix = "PRA";
    n.colourSuffix = "PRA";
    n.swatches = {"c1PRA", "c2PRA", "c3PRA", "c4PRA", "c5PRA", "c6PRA"};
    n.indicator = "SelectColorMCPRA";
    n.stepper = "nsPRA";
    n.picker = "cpPRA";
    n.drawButton = "drawBtnPRA";
    n.eraseButton = "eraseAllBtnPRA";
    n.markers = {"PuntoMC"};
    return n;
}

}  // namespace

// The hooks keep this, so the object must stay at its address while the tools can call them.
MatchDraw::MatchDraw(Main& m)
    : m_(m), tools_(m, &Main::shapes, toolNames(), [this] {
          ToolHooks h;
          h.active = [this] { return shown(); };
          h.pressed = [this](eng::Point p) { startTests(p); };
          h.released = [this](eng::Point p) { judge(p); };
          h.erased = [this] { resetStates(); };
          h.drawButtonClears = true;
          return h;
      }()) {}

bool MatchDraw::shown() const { return m_.showing(Screen::MatchDraw); }

void MatchDraw::declare(std::vector<std::string>& n) const {
    tools_.declare(n);
    n.insert(n.end(), kClips.begin(), kClips.end());
    n.insert(n.end(), {"BTAtrasdos", "BTSiguientecuatro", "ahomeBTPra", "pinturamc", "denuevoenPracBT", "ChequeBienMC",
                       "GANOUNEMC"});
}

void MatchDraw::setUp() {
    tools_.attachControls();
    m_.stage.setTouchPointMode(true);
    m_.exits({
        {"BTAtrasdos", "onTouchAtrasdos", Screen::Tracing, [this] { m_.sounds.setGlobalVolume(0); }},
        {"BTSiguientecuatro", "onTouchSiguientecuatro", Screen::Balloons},
        {"ahomeBTPra", "onTouchahomeprac", Screen::MainMenu},
    }, [this] { leave(); });
    resetStates();
    m_.get("pinturamc").add(m_.shapes);
    tools_.bindSwatches();  // the colour in use starts as the default, before the pen takes it
    tools_.artist();
    BarajearParctica();
    tools_.bindControls();
    m_.onPress("denuevoenPracBT", "onTouchdenuevoenPracBT", [this] { onTouchdenuevoenPracBT(); });
}

void MatchDraw::resetDrawing() {
    m_.shapes->clear();
    tools_.setPen();
}

void MatchDraw::resetStates() { aletraprac = eletraprac = iletraprac = oletraprac = uletraprac = 0; }

void MatchDraw::startTests(eng::Point p) {
    for (auto& pr : kJudgeOrder) {
        // The vowel is tested after the picture, so where both shapes lie under the press the
        // state ends as 2.
        if (eng::shapeHit(m_.get(pr.picture), p)) this->*pr.state = 1;
        if (eng::shapeHit(m_.get(pr.vowel), p)) this->*pr.state = 2;
    }
}

// A line from apractica leaves aletraprac at 2. Released on avionpractica it becomes 4; released
// on apractica itself, on another pair's clip or on a matched one, it wipes everything.
void MatchDraw::judge(eng::Point p) {
    for (auto& pr : kJudgeOrder) {
        int& st = this->*pr.state;
        // A release on one clip of the pair completes it when the line began on the other.
        auto endsOn = [&](const char* clip, int startedOn) {
            if (!eng::shapeHit(m_.get(clip), p)) return;
            if (st == startedOn) {
                st = 4;
                m_.get("ChequeBienMC").gotoAndPlay(2);
            } else {
                IntentalodenuevoFUN();
            }
        };
        endsOn(pr.vowel, 1);
        endsOn(pr.picture, 2);
    }
    // A line that ended on no clip leaves a 1 or 2 behind, which would otherwise count for the
    // next stroke.
    for (auto& pr : kJudgeOrder)
        if (this->*pr.state != 4) this->*pr.state = 0;
    bool all = std::all_of(kJudgeOrder.begin(), kJudgeOrder.end(), [this](const Pair& pr) { return this->*pr.state == 4; });
    if (all) win();
}

void MatchDraw::IntentalodenuevoFUN() {
    m_.sounds.play(Snd::Intentalodenuevo);
    // judge goes on with the remaining pairs after this and finds them at 0, so no match can
    // follow in the same release.
    resetStates();
    m_.shapes->clear();
    tools_.setPen();
}

void MatchDraw::win() {
    m_.get("GANOUNEMC").gotoAndPlay(2);
    m_.get("denuevoenPracBT").visible = true;
    // Without this the five 4s would stand and the next release could win again.
    resetStates();
}

void MatchDraw::onTouchdenuevoenPracBT() {
    resetStates();
    m_.shapes->clear();
    tools_.setPen();
    m_.get("denuevoenPracBT").visible = false;
    m_.get("GANOUNEMC").gotoAndStop(1);
    BarajearParctica();
}

void MatchDraw::BarajearParctica() {
    std::vector<int> order = drawOrder(m_.random, int(kClips.size()));
    for (size_t i = 0; i < kClips.size(); ++i) {
        eng::Node& clip = m_.get(kClips[i]);
        // When order[0] is 7, apractica goes to slot 7, which is (387, 340).
        clip.x = kSlots[size_t(order[i])].x;
        clip.y = kSlots[size_t(order[i])].y;
    }
}

void MatchDraw::leave() {
    tools_.stop();
    // Main keeps the layer beyond the visit; setUp adds it again on the next one.
    if (m_.shapes->parent()) m_.shapes->parent()->remove(*m_.shapes);
}

}  // namespace vocales
