#include "Memory.hpp"

#include "shell/Main.hpp"

namespace vocales {

void Memory::setUp1() {
    m_.exits({{"MasMemoriaBT", "onTouchMasMemoria", 9},
              {"BTAtrasocho", "onTouchAtrasocho", 7},
              {"BTSiguienteOcho", "onTouchSiguienteOcho", 10},
              {"ahomeBTMemoria", "onTouchahomeMemoria", 1}});
}

void Memory::setUp2() {
    m_.exits({{"BTAtrasnueve", "onTouchAtrasnueve", 8}, {"BTSiguienteNueve", "onTouchSiguienteNueve", 10}});
}

}  // namespace vocales
