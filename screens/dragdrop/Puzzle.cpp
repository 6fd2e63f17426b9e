#include "Puzzle.hpp"

#include "shell/Main.hpp"

namespace vocales {

void Puzzle::setUp() {
    m_.exits({{"BTAtrasROMPE", "onTouchAtrasROMPE", 8}, {"ahomeROMPEBT", "onTouchahomeROMPE", 1}},
             [this] { leave(); });
}

void Puzzle::leave() { resetProgress(); }

void Puzzle::resetProgress() {
    contarprocesoderompe = 0;
    vecR.clear();
    pR = 0;
}

void Puzzle::solvedEnd() {
    if (contarprocesoderompe < 10) m_.gotoAndStop(10);
    // else the finale plays on to the reset relay
}

}  // namespace vocales
