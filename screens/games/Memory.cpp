#include "Memory.hpp"

#include "shell/Main.hpp"

namespace vocales {

void Memory::setUp1() {
    m_.onPress("MasMemoriaBT", "onTouchMasMemoria", [this] { m_.gotoAndStop(9); });
    m_.onPress("BTAtrasocho", "onTouchAtrasocho", [this] { m_.gotoAndStop(7); });
    m_.onPress("BTSiguienteOcho", "onTouchSiguienteOcho", [this] { m_.gotoAndStop(10); });
    m_.onPress("ahomeBTMemoria", "onTouchahomeMemoria", [this] { m_.gotoAndStop(1); });
}

void Memory::setUp2() {
    m_.onPress("BTAtrasnueve", "onTouchAtrasnueve", [this] { m_.gotoAndStop(8); });
    m_.onPress("BTSiguienteNueve", "onTouchSiguienteNueve", [this] { m_.gotoAndStop(10); });
}

}  // namespace vocales
