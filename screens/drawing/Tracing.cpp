#include "Tracing.hpp"

#include "shell/Main.hpp"

namespace vocales {

void Tracing::setUp() {
    m_.onPress("BTAtrascuatro", "onTouchAtrascuatro", [this] {
        leave();
        m_.gotoAndStop(4);
    });
    m_.onPress("BTSiguientetres", "onTouchSiguientetres", [this] {
        leave();
        m_.gotoAndStop(3);
    });
    m_.onPress("ahomeBTTrazo", "onTouchahomeTrazo", [this] {
        leave();
        m_.gotoAndStop(1);
    });
}

void Tracing::leave() {
    m_.shapesDib->clear();
    m_.stage.unbindSurface(eng::Surface::Press, "startDrawingDib");
    m_.stage.unbindSurface(eng::Surface::Move, "drawDib");
    m_.stage.unbindSurface(eng::Surface::Release, "stopDrawingDib");
}

}  // namespace vocales
