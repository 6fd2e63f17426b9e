#include "MatchDraw.hpp"

#include "shell/Main.hpp"

namespace vocales {

void MatchDraw::setUp() {
    m_.onPress("BTAtrasdos", "onTouchAtrasdos", [this] {
        leave();
        m_.sounds.setGlobalVolume(0);
        m_.gotoAndStop(5);
    });
    m_.onPress("BTSiguientecuatro", "onTouchSiguientecuatro", [this] {
        leave();
        m_.gotoAndStop(6);
    });
    m_.onPress("ahomeBTPra", "onTouchahomeprac", [this] {
        leave();
        m_.gotoAndStop(1);
    });
}

void MatchDraw::resetDrawing() { m_.shapes->removeAll(); }

void MatchDraw::leave() {
    m_.shapes->removeAll();
    m_.stage.unbindSurface(eng::Surface::Press, "startDrawingPRA");
    m_.stage.unbindSurface(eng::Surface::Move, "drawPRA");
    m_.stage.unbindSurface(eng::Surface::Release, "stopDrawingPRA");
}

}  // namespace vocales
