#include "Airplane.hpp"

#include "shell/Main.hpp"

namespace vocales {

void Airplane::setUp() {
    m_.exits({{"BTAtrasseis", "onTouchAtrasseis", 101},  // a relay: it goes on to Balloons at once
              {"BTSiguienteseis", "onTouchSiguienteseis", 8},
              {"ahomeBTAvion", "onTouchahomeAvion", 1}},
             [this] { leave(); });
}

void Airplane::leave() {
    m_.stage.removeTick("onCheckColicion");
    m_.stage.removeTick("vueloIZQ");
    m_.stage.removeTick("vueloRI");
}

}  // namespace vocales
