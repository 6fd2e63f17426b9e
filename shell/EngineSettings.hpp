// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own values for what the engine leaves to the game: the stage's size and ink, the
// first pen, the names of the drawing tools' parts, the window's words and the store files'
// first line.
#pragma once
#include <cstdint>

#include "engine/controls/ColourPicker.hpp"
#include "engine/controls/Stepper.hpp"
#include "engine/controls/StrokeLayer.hpp"

namespace vocales {

inline constexpr double kStageWidth = 800, kStageHeight = 480;
// The dark blue-grey of outlines and letters, and round the stage in a window of another shape.
inline constexpr uint32_t kInk = 0x2B2B3A;
// What a drawing layer draws with before the tools set their pen.
inline constexpr eng::Pen kFirstPen{12, 0xFF701D};

inline const eng::StepperNames kStepperNames{"bajar", "numero", "subir"};
inline const eng::PaletteNames kPaletteNames{"botonColor", "colorElegido", "paleta",     "velo",        "panel",
                                             "campoColor", "textoColor",   "muestra",    "muestraCampo"};

inline constexpr const char* kWindowTitle = "Vocales";
inline constexpr const char* kMessagePrefix = "vocales: ";
// Set, the window says on standard error when its first frame is shown (for the benchmarks).
inline constexpr const char* kFirstFrameVariable = "VOCALES_BENCH";
inline constexpr const char* kStoreHeader = "# vocales store";

}  // namespace vocales
