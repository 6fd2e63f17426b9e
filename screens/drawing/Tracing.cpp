#include "Tracing.hpp"

#include "shell/Main.hpp"

namespace vocales {

void Tracing::setUp() {
    m_.exits({{"BTAtrascuatro", "onTouchAtrascuatro", 4},
              {"BTSiguientetres", "onTouchSiguientetres", 3},
              {"ahomeBTTrazo", "onTouchahomeTrazo", 1}},
             [this] { leave(); });
}

void Tracing::leave() {
    m_.shapesDib->clear();
    m_.stage.unbindSurface(eng::Surface::Press, "startDrawingDib");
    m_.stage.unbindSurface(eng::Surface::Move, "drawDib");
    m_.stage.unbindSurface(eng::Surface::Release, "stopDrawingDib");
}

}  // namespace vocales
