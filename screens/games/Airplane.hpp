// SPDX-License-Identifier: GPL-3.0-or-later
// The aeroplane game: steer into the birds that carry the letters of a sequence. Four letters
// caught in order light a star; a plain bird puts the last star out; the fifth star wins.
#pragma once
#include <string>
#include <vector>
#include <array>

#include "shell/NodeRef.hpp"

namespace eng {
class Node;
}

namespace vocales {

class Main;

class Airplane {
public:
    explicit Airplane(Main& m);
    void setUp();
    // Every name the screen looks up.
    void declare(std::vector<std::string>& names) const;

    int EvaluarBarraLateral = 0;  // letters of the sequence caught so far, 0 to 3
    // Each bird's last draw, 0 to 6 (0 to 4 a vowel tile, 5 and 6 the plain bird).
    int EVALUAR1 = 0, EVALUAR2 = 0, EVALUAR3 = 0, EVALUAR4 = 0, EVALUAR5 = 0;

    void EvaluarPruebaSiguiente();
    void EvaluarSiguienteVocalSonido();
    void EvaluarprimeraLetraSonid();
    void onCheckColicion();
    void evaluartoqueFun(int bird);  // bird 0 to 4
    void StarEvalueFun();
    void StarEvalueArbolFun();
    // The steering pads, side 0 left and 1 right: the press (onTouchAAvionVuelaLeft, ...Ri),
    // the release (onTouchAAvionVuelaUP, ...UPRi) and the move while held
    // (onTouchAAvionVuelaACTIVA, ...ACTIVARI).
    void startSteering(int side);
    void stopSteering(int side);
    void steer(int side);
    void onTouchReiniciarAvionBT();

private:
    struct Bird {
        NodeRef clip, box;
        std::array<NodeRef, 6> tiles{};  // a, e, i, o, u, then the plain bird
    };
    struct Nodes {
        NodeRef plane, inner, planeBox;
        std::array<Bird, 5> birds{};
        std::array<std::array<NodeRef, 5>, 4> slots{};  // [slot][vowel]
        NodeRef marker;
        std::array<NodeRef, 5> stars{};
        NodeRef win, restart;
        std::array<NodeRef, 2> pads{};  // left, right
    };
    void attachClipScripts();
    void nameNodes();
    void drawBird(int bird, eng::Node& clip);
    int vowelIn(int slot) const;  // the vowel shown in a slot, -1 for none
    void searchVoice(int vowel);
    void hideScore();
    void endSteering();
    bool onScreen() const;
    void leave();
    Main& m_;
    Nodes n_;
};

}  // namespace vocales
