#include "Airplane.hpp"

#include "shell/Main.hpp"

namespace vocales {

void Airplane::setUp() {
    m_.onPress("BTAtrasseis", "onTouchAtrasseis", [this] {
        leave();
        m_.gotoAndStop(101);  // a relay: it goes on to Balloons at once
    });
    m_.onPress("BTSiguienteseis", "onTouchSiguienteseis", [this] {
        leave();
        m_.gotoAndStop(8);
    });
    m_.onPress("ahomeBTAvion", "onTouchahomeAvion", [this] {
        leave();
        m_.gotoAndStop(1);
    });
}

void Airplane::leave() {
    m_.stage.removeTick("onCheckColicion");
    m_.stage.removeTick("vueloIZQ");
    m_.stage.removeTick("vueloRI");
}

}  // namespace vocales
