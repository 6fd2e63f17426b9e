#include "Balloons.hpp"

#include "shell/Main.hpp"

namespace vocales {

void Balloons::setUp() {
    m_.onPress("BTAtrascinco", "onTouchAtrascinco", [this] {
        leave();
        m_.gotoAndStop(3);
    });
    m_.onPress("BTSiguienteCinco", "onTouchSiguienteCinco", [this] {
        leave();
        m_.gotoAndStop(7);
    });
    m_.onPress("ahomeBTGlobos", "onTouchahomeGlobos", [this] {
        leave();
        m_.gotoAndStop(1);
    });
}

void Balloons::leave() {
    VOCALactual = 0;
    m_.stage.removeTick("onEnternAVANCEdeGlobos");
}

}  // namespace vocales
