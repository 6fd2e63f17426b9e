// SPDX-License-Identifier: GPL-3.0-or-later
// Balloons: ten balloons rise, each with a vowel; the child pops four a, then four each of
// e, i, o and u, while the progress display counts them.
#pragma once
#include <string>
#include <vector>

#include "shell/NodeRef.hpp"
#include <vector>
#include <array>
#include <map>
#include <memory>
#include <string>

namespace eng {
class Drawing;
class Node;
}

namespace vocales {

class Main;

class Balloons {
public:
    explicit Balloons(Main& m);
    void setUp();
    // Every name the screen looks up.
    void declare(std::vector<std::string>& names) const;

    // The launch step of the balloon at `row` of the balloon table: back to a start height
    // with a new vowel.
    void globosaparecer(int row);
    void NovisibleLetras();
    void onEnternAVANCEdeGlobos();
    // The ten press handlers (onTouchGloboRojo ... onTouchGloboNaranja1), by row.
    void onTouchGlobo(int row);
    // Judges a popped vowel (0 a ... 4 u) against the progress.
    void evaluarVocal(int vowel);
    void onTouchReiniciarGlobos();

    int VOCALactual = 0;   // progress, 0 to 19: four of each vowel in turn
    int YspeedGlobos = 4;  // how far every balloon rises per tick

    // Per balloon: the drawn letter child's index and the vowel it carries ("none" before the first).
    int vocaleENGrojo = 0, vocaleENGamarillo = 0, vocaleENGazul = 0, vocaleENGceleste = 0, vocaleENGnaranja = 0;
    int vocaleENGrojo1 = 0, vocaleENGamarillo1 = 0, vocaleENGazul1 = 0, vocaleENGceleste1 = 0, vocaleENGnaranja1 = 0;
    std::string quevocalenrojo = "none", quevocalenamarillo = "none", quevocalenazul = "none",
                quevocalenceleste = "none", quevocalennaranja = "none";
    std::string quevocalenrojo1 = "none", quevocalenamarillo1 = "none", quevocalenazul1 = "none",
                quevocalenceleste1 = "none", quevocalennaranja1 = "none";

private:
    struct Live {
        NodeRef balloon, button, burst;
    };
    void leave();
    void setSway(bool on);
    Main& m_;
    std::array<Live, 10> live_;
    NodeRef progress_, toco_, badge_, win_, restart_;  // badge: under the last popped vowel
};

}  // namespace vocales
