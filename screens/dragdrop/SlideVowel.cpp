#include "SlideVowel.hpp"

#include "shell/Main.hpp"

namespace vocales {

void SlideVowel::setUp() {
    m_.stage.timeline().stop();
    m_.onPress("BTAtrasMarco", "BTAtrasFUNMarco", [this] { leaveTo(2, Scene2); });
    m_.onPress("BTSiguienteMarco", "BTSiguienteFUNMarco", [this] { leaveTo(4, Scene2); });
    m_.onPress("aHomedesdenew", "aHomedesdenewFUNMarco", [this] { leaveTo(1, Scene2); });
}

void SlideVowel::praise() { m_.sounds.SonidoAprobacion(); }

void SlideVowel::turnEnd() {
    ++MarcosGano;
    m_.gotoAndStop(1);
}

void SlideVowel::leaveTo(int frame, const char* scene) {
    comodin = 0;
    MarcosGano = 0;
    m_.gotoAndStop(frame, scene);
}

}  // namespace vocales
