#include "Learn.hpp"

#include "shell/Main.hpp"

namespace vocales {

void Learn::clearSeen() { AprenderA = AprenderE = AprenderI = AprenderO = AprenderU = false; }

void Learn::setUp() {
    m_.onPress("nuevaPracticaBT", "onTouchnuevaPractica", [this] { m_.gotoAndStop(1, Scene3); });
    m_.onPress("ahomeBT", "onTouchahome", [this] { m_.onTouchahome(); });
    m_.onPress("BTAtras", "onTouchAtras", [this] {
        clearSeen();
        m_.gotoAndStop(1);
    });
    m_.onPress("BTSiguiente", "onTouchSiguiente", [this] { m_.gotoAndStop(4); });
    clearSeen();
}

}  // namespace vocales
