#include "Balloons.hpp"

#include "shell/Main.hpp"

namespace vocales {

void Balloons::setUp() {
    m_.exits({{"BTAtrascinco", "onTouchAtrascinco", 3},
              {"BTSiguienteCinco", "onTouchSiguienteCinco", 7},
              {"ahomeBTGlobos", "onTouchahomeGlobos", 1}},
             [this] { leave(); });
}

void Balloons::leave() {
    VOCALactual = 0;
    m_.stage.removeTick("onEnternAVANCEdeGlobos");
}

}  // namespace vocales
