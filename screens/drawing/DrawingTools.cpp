// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingTools.hpp"

#include "engine/draw/Sampling.hpp"
#include "shell/EngineSettings.hpp"
#include "shell/Main.hpp"

namespace vocales {

namespace {
// Where the markers wait while nobody draws.
constexpr eng::Point kParked{1100, 650};
}  // namespace

// The colour as text, the form that currentColor and the colouring book keep; eng::colourValue()
// turns it back where a tint or a pen needs it.
std::string GetColor(const eng::Node& clip, eng::Point stage) {
    return eng::colourText(eng::sampleColour(clip, stage));
}

DrawingTools::DrawingTools(Main& m, LayerField layer, ToolNames names, ToolHooks hooks)
    : m_(m), layer_(layer), n_(std::move(names)), h_(std::move(hooks)) {}

// layer_ names a field of Main that is read afresh on each call, so the layer must exist by the
// time a pen or a stroke needs it, not when this object is built.
eng::StrokeLayer& DrawingTools::layer() const { return *(m_.*layer_); }

// Before attachControls() there is no stepper, and the default thickness applies.
double DrawingTools::thickness() const { return stepper ? stepper->value() : kThickness.value; }

// Makes the stepper and the picker, so it has to run before bindControls(), which passes over
// either one that is not there.
void DrawingTools::attachControls() {
    // A stroke that was never released (the finger lifted on another screen) ends here. The
    // touch that brought us here is not the pen's: the stage keeps it from handlers bound
    // during its press.
    drawing = false;
    foreignTouch_ = false;
    auto& art = m_.stage.layout().art();
    eng::StepperStyle st;
    st.font = art.font(kToolsFont);
    st.size = 60;
    st.rgb = 0x808080;
    st.arrow = 68;
    st.numberWidth = 92;
    st.ink = kInk;
    st.names = kStepperNames;
    stepper = eng::Stepper::attach(m_.get(n_.stepper), kThickness, st);
    eng::PaletteStyle ps;
    ps.font = st.font;
    ps.swatchWidth = 18;
    ps.swatchHeight = 20;
    ps.spacing = 2;
    ps.margin = 3;
    ps.textPadding = 3;
    ps.button = 68;
    ps.ink = kInk;
    ps.names = kPaletteNames;
    ps.area = eng::Rect::of(0, 0, m_.stage.width(), m_.stage.height());
    picker = eng::ColourPicker::attach(m_.get(n_.picker), eng::colourValue(kDefaultColour), ps);
}

// The markers are not listed: placeMarkers() looks them up with find() and does without any that
// are absent.
void DrawingTools::declare(std::vector<std::string>& n) const {
    n.insert(n.end(), n_.swatches.begin(), n_.swatches.end());
    n.insert(n.end(), {n_.indicator, n_.stepper, n_.picker, n_.drawButton, n_.eraseButton});
}

void DrawingTools::setPen() { layer().setPen({thickness(), eng::colourValue(currentColor)}); }

// Runs again whenever the stepper or the picker changes, so the new width or colour reaches the
// pen through setPen(). The three handler names, suffix included, must match those stop() unbinds.
void DrawingTools::artist() {
    setPen();
    auto& s = m_.stage;
    s.bindSurface(eng::Surface::Press, "startDrawing" + n_.suffix, [this](const eng::Pointer& p) { startDrawing(p.stage); });
    s.bindSurface(eng::Surface::Move, "draw" + n_.suffix, [this](const eng::Pointer& p) { draw(p.stage); });
    s.bindSurface(eng::Surface::Release, "stopDrawing" + n_.suffix, [this](const eng::Pointer& p) { stopDrawing(p.stage); });
}

void DrawingTools::bindSwatches() {
    currentColor = kDefaultColour;
    for (auto& name : n_.swatches) {
        eng::Node& sw = m_.get(name);
        eng::Node* swatch = &sw;
        sw.bind(eng::Action::Tap, "setCurrentColor" + n_.colourSuffix,
                [this, swatch](const eng::Pointer& p) { setCurrentColor(*swatch, p.stage); });
    }
}

void DrawingTools::bindControls() {
    if (stepper) stepper->onChange("thicknessChanger" + n_.suffix, [this] { artist(); });
    if (picker) picker->onChange("colorChanger" + n_.suffix, [this] { pickerColour(); });
    m_.get(n_.drawButton).bind(eng::Action::Tap, "fl_MouseClickHandler1" + n_.suffix, [this](auto&) { drawClick(); });
    m_.get(n_.eraseButton).bind(eng::Action::Tap, "fl_MouseClickHandler2" + n_.suffix,
                                [this](auto&) { eraseAllClick(); });
}

void DrawingTools::stop() {
    layer().clear();
    drawing = false;
    foreignTouch_ = false;
    auto& s = m_.stage;
    s.unbindSurface(eng::Surface::Press, "startDrawing" + n_.suffix);
    s.unbindSurface(eng::Surface::Move, "draw" + n_.suffix);
    s.unbindSurface(eng::Surface::Release, "stopDrawing" + n_.suffix);
    placeMarkers(kParked);
}

void DrawingTools::placeMarkers(eng::Point p) {
    for (auto& name : n_.markers)
        if (eng::Node* mk = m_.find(name)) {
            mk->x = p.x;
            mk->y = p.y;
        }
}

// h_.active must be set, as it is called without a test; the pressed, moved, released and erased
// hooks may be empty.
void DrawingTools::startDrawing(eng::Point p) {
    if (!h_.active()) return;
    // Every press brings the sound back, the picker's too; only the drawing and judging are
    // left to the pen's own touches.
    m_.sounds.setGlobalVolume(1);
    // Once a touch counts as foreign it stays so until its release. If the palette closes during
    // the touch, the finger's next moves would otherwise be free to draw.
    foreignTouch_ = foreignTouch_ || (picker && picker->isOpen());
    if (foreignTouch_) return;
    layer().penTo(p);
    drawing = true;
    if (h_.pressed) h_.pressed(p);
}

void DrawingTools::draw(eng::Point p) {
    if (!h_.active()) return;
    // Ahead of the stroke test, so on a screen that asks for it even a move without a stroke
    // brings the sound back.
    if (h_.volumeOnEveryMove) m_.sounds.setGlobalVolume(1);
    if (!drawing || foreignTouch_) return;
    layer().lineTo(p);
    placeMarkers(p);
    if (h_.moved) h_.moved(p);
}

void DrawingTools::stopDrawing(eng::Point p) {
    if (!h_.active()) return;
    // The end of a foreign touch only clears the mark: the released hook is not called, and the
    // next press is judged afresh.
    if (foreignTouch_) {
        foreignTouch_ = false;
        return;
    }
    drawing = false;
    placeMarkers(kParked);
    if (h_.released) h_.released(p);
}

void DrawingTools::setCurrentColor(eng::Node& swatch, eng::Point p) {
    currentColor = GetColor(swatch, p);
    m_.get(n_.indicator).tint = eng::colourValue(currentColor);
    setPen();
}

// The picker's choice becomes the colour in use, exactly as a swatch's would.
void DrawingTools::pickerColour() {
    if (picker) {
        currentColor = eng::colourText(picker->colour());
        m_.get(n_.indicator).tint = picker->colour();
    }
    artist();
}

// Whether this button also wipes the drawing is the screen's choice, through drawButtonClears;
// colour and thickness stay as they are.
void DrawingTools::drawClick() {
    if (h_.drawButtonClears) layer().clear();
    setPen();
}

void DrawingTools::eraseAllClick() {
    // Called before the layer is cleared, so the hook runs while the strokes are still there.
    if (h_.erased) h_.erased();
    layer().clear();
    setPen();
}

}  // namespace vocales
