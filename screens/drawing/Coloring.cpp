#include "Coloring.hpp"

#include "shell/Main.hpp"

namespace vocales {

void Coloring::setUp() {
    m_.stage.timeline().stop();
    m_.onPress("ahomeBT", "onTouchahome", [this] { m_.onTouchahome(); });
    m_.onPress("BTAtrastres", "onTouchAtrastres", [this] { m_.gotoAndStop(2); });
    m_.onPress("BTSiguientedos", "onTouchSiguientedos", [this] { m_.gotoAndStop(5); });
}

}  // namespace vocales
