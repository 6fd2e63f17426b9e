// SPDX-License-Identifier: GPL-3.0-or-later
#include "Learn.hpp"

#include "shell/Main.hpp"

namespace vocales {

namespace {
// The vowel animation's segments: where each starts, the frame that marks its vowel seen,
// the frame that checks for the win, and the frame that sends the clip back to rest.
struct Segment {
    const char* card;
    const char* handler;
    int start, mark, check, back;
    bool Learn::*seen;
};
constexpr Segment kSegments[] = {
    {"AaprenderBT", "onTouchAaprender", 2, 41, 75, 76, &Learn::AprenderA},
    {"EaprenderBT", "onTouchEaprender", 198, 218, 254, 255, &Learn::AprenderE},
    {"IaprenderBT", "onTouchIaprender", 300, 324, 373, 374, &Learn::AprenderI},
    {"OaprenderBT", "onTouchOaprender", 400, 423, 471, 472, &Learn::AprenderO},
    {"UaprenderBT", "onTouchUaprender", 500, 524, 561, 562, &Learn::AprenderU},
};
constexpr int kCloudRest = 159;  // EnsenaNuve
constexpr int kHandRest = 216;   // indicacionunoMC
}  // namespace

Learn::Learn(Main& m) : m_(m) {
    // The animation clip's frame steps, on every instance of its class.
    m_.stage.layout().onMake("AvionMC_93", [this](eng::Node& clip) {
        clip.addStep(1, "stop", [](eng::Node& n) { n.stop(); });
        for (const Segment& s : kSegments) {
            bool Learn::*seen = s.seen;
            clip.addStep(s.mark, "mark", [this, seen](eng::Node&) { this->*seen = true; });
            clip.addStep(s.check, "checkWin", [this](eng::Node&) { checkWin(); });
            clip.addStep(s.back, "rest", [](eng::Node& n) { n.gotoAndStop(1); });
        }
    });
}

void Learn::clearSeen() { AprenderA = AprenderE = AprenderI = AprenderO = AprenderU = false; }

void Learn::declare(std::vector<std::string>& n) const {
    for (const Segment& s : kSegments) n.push_back(s.card);
    n.insert(n.end(), {"nuevaPracticaBT", "ahomeBT", "BTAtras", "BTSiguiente", "EnsenaNuve", "indicacionunoMC",
                       "AnimacionesMC", "GANOAprenderMC"});
}

void Learn::setUp() {
    m_.exits({
        {"nuevaPracticaBT", "onTouchnuevaPractica", Screen::SlideVowel},
        {"ahomeBT", "onTouchahome", Screen::MainMenu},
        {"BTAtras", "onTouchAtras", Screen::MainMenu, [this] { clearSeen(); }},
        {"BTSiguiente", "onTouchSiguiente", Screen::Coloring},
    });
    clearSeen();
    for (const Segment& s : kSegments) {
        int start = s.start;
        m_.onPress(s.card, s.handler, [this, start] { onTouchCard(start); });
    }
    // every name the cards use must be on the screen now, not at the first press
    m_.get("EnsenaNuve");
    m_.get("indicacionunoMC");
    m_.get("AnimacionesMC");
    m_.get("GANOAprenderMC");
}

void Learn::onTouchCard(int start) {
    // The introduction gives way for good once the child has picked a card.
    m_.get("EnsenaNuve").gotoAndStop(kCloudRest);
    m_.get("indicacionunoMC").gotoAndStop(kHandRest);
    m_.get("AnimacionesMC").gotoAndPlay(start);
}

void Learn::checkWin() {
    if (!allSeen()) return;
    m_.get("GANOAprenderMC").gotoAndPlay(2);
    clearSeen();
}

}  // namespace vocales
