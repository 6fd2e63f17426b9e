// SPDX-License-Identifier: GPL-3.0-or-later
// The finger-drawing tools that match drawing and letter tracing share: the stroke layer and
// its pen, the press / move / release cycle, the paint swatches with their indicator, the
// thickness stepper, the colour picker, and the draw and erase-all buttons. Each screen gives
// the names of its controls and hooks its own judging into the cycle.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/controls/ColourPicker.hpp"
#include "engine/controls/Stepper.hpp"
#include "engine/controls/StrokeLayer.hpp"

namespace vocales {

class Main;

// The colour of a swatch or a picture part under the pointer, as lower-case hex text.
std::string GetColor(const eng::Node& clip, eng::Point stage);

inline constexpr const char* kDefaultColour = "ff701d";

struct ToolNames {
    std::string suffix;  // of the handler names: "PRA", "Dib"
    std::string colourSuffix;  // of the swatch handler: "PRA", "DIB"
    std::vector<std::string> swatches;
    std::string indicator, stepper, picker, drawButton, eraseButton;
    std::vector<std::string> markers;  // follow the finger while it draws
};

struct ToolHooks {
    std::function<bool()> active = [] { return true; };  // whether the cycle acts at all now
    std::function<void(eng::Point)> pressed;   // a stroke began here
    std::function<void(eng::Point)> moved;     // the stroke reached here
    std::function<void(eng::Point)> released;  // the stroke ended here
    std::function<void()> erased;              // the erase-all button's own step
    bool volumeOnEveryMove = false;
    bool drawButtonClears = true;
};

class DrawingTools {
public:
    using LayerField = std::shared_ptr<eng::StrokeLayer> Main::*;
    DrawingTools(Main& m, LayerField layer, ToolNames names, ToolHooks hooks);

    // The stepper's and picker's looks and ranges (they start afresh on every entry).
    void attachControls();
    // Sets the pen, then registers the cycle on the whole screen.
    void artist();
    // The pen: the stepper's thickness and the current colour.
    void setPen();
    // The current colour back to the default and the taps on the swatches.
    void bindSwatches();
    // The stepper's and the picker's change handlers, the draw and erase-all buttons.
    void bindControls();
    // The names of the tools' controls.
    void declare(std::vector<std::string>& names) const;
    // Every way out: an empty layer and no cycle.
    void stop();

    void startDrawing(eng::Point p);
    void draw(eng::Point p);
    void stopDrawing(eng::Point p);
    void setCurrentColor(eng::Node& swatch, eng::Point p);
    void pickerColour();
    void drawClick();
    void eraseAllClick();

    eng::StrokeLayer& layer() const;
    double thickness() const;
    std::string currentColor = kDefaultColour;
    bool drawing = false;
    std::shared_ptr<eng::Stepper> stepper;
    std::shared_ptr<eng::ColourPicker> picker;

private:
    void placeMarkers(eng::Point p);
    // A touch that is not the pen's: it began while the colour picker was open.
    bool foreignTouch_ = false;
    Main& m_;
    LayerField layer_;
    ToolNames n_;
    ToolHooks h_;
};

// The stepper's range: the starting line is thick enough to see at arm's length.
inline constexpr eng::StepperRange kThickness{2, 40, 2, 12};
// The stepper's and the palette's font (the layouts name theirs).
inline constexpr const char* kToolsFont = "Liberation Sans";

}  // namespace vocales
