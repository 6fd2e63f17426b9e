// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourPicker.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/draw/TileArt.hpp"
#include "engine/draw/Words.hpp"

namespace eng {

namespace {

// Builds a colour picker from scene nodes: a button on a host node, and a popup with a veil, a
// panel, a text field and rows of swatches. attach makes the button, whose press opens or closes
// the popup. A press on a swatch goes to preview, which redraws only the field; a tap goes to
// choose, which closes the popup, recolours the button and fires the change handlers. The picker
// holds its nodes weakly, while the button's handler holds the picker.
uint32_t hsl(double h, double s, double l) {
    auto f = [&](double n) {
        double k = std::fmod(n + h / 30, 12);
        double a = s * std::min(l, 1 - l);
        // For h 0, s 1, l 0.5, a is 0.5: n = 0 gives 1, while n = 8 and n = 4 give 0, so the
        // result is 0xFF0000.
        return l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    auto byte = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return byte(f(0)) << 16 | byte(f(8)) << 8 | byte(f(4));
}

std::shared_ptr<Drawing> tile(Rect box, uint32_t fill, double radius, double outline, uint32_t ink,
                              double alpha = 1) {
    TileLook look;
    look.outline = ink;
    look.box = box;
    look.fill = fill;
    look.fillAlpha = alpha;
    look.radius = radius;
    look.outlineWidth = outline;
    return std::make_shared<TileArt>(look);
}

std::string hexName(uint32_t rgb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFF);
    return buf;
}

}  // namespace

std::vector<uint32_t> defaultPalette() {
    std::vector<uint32_t> p;
    // Greys run from white at i = 0 to black at i = 9; i = 4 gives 255 * 5 / 9, rounded to 142.
    for (int i = 0; i < 10; ++i) {
        uint32_t g = uint32_t(std::lround(255.0 * (9 - i) / 9));
        p.push_back(g << 16 | g << 8 | g);
    }
    const double hues[10] = {0, 25, 48, 80, 130, 170, 195, 220, 270, 320};
    const double light[5] = {0.30, 0.45, 0.58, 0.72, 0.85};
    // Lightness is the outer loop, so with ten columns each row has one lightness and each column
    // below the greys one hue.
    for (double l : light)
        for (double h : hues) p.push_back(hsl(h, 0.85, l));
    return p;
}

std::shared_ptr<ColourPicker> ColourPicker::attach(Node& host, uint32_t colour, PaletteStyle style,
                                                   std::vector<uint32_t> palette) {
    // Thrown before the host is touched, so a failed attach leaves its children in place.
    if (!style.font) throw AssetError("the colour picker " + host.name + " needs a font");
    if (palette.empty()) palette = defaultPalette();
    // Rows and columns are found by dividing by this number, so it must be at least 1.
    style.columns = std::max(1, style.columns);
    auto p = std::shared_ptr<ColourPicker>(new ColourPicker(colour, std::move(style), std::move(palette)));
    host.removeAll();
    auto button = std::make_shared<Node>(p->style_.names.button);
    button->button = true;
    // The button keeps the picker alive for as long as the host is on the stage.
    button->bind(Action::Press, "picker", [p](const Pointer&) {
        if (p->isOpen()) p->close();
        else p->open();
    });
    host.add(button);
    // The host owns the button and the button's handler owns the picker; a strong pointer back
    // would close a cycle and none of them would be freed.
    p->host_ = host.weak_from_this();
    p->button_ = button;
    p->setColour(colour);
    return p;
}

void ColourPicker::setColour(uint32_t rgb) {
    colour_ = rgb & 0xFFFFFF;
    if (auto b = button_.lock()) {
        // With the default side of 72, the white tile spans -36 to 36 and the coloured one inside
        // it -26 to 26.
        double h = style_.button / 2;
        // A white tile with the colour inside, so white and pale colours still show as a button.
        b->drawing = tile(Rect::of(-h, -h, h, h), 0xFFFFFF, 14, 3, style_.ink);
        b->removeAll();
        auto inner = std::make_shared<Node>(style_.names.chosen);
        inner->drawing = tile(Rect::of(-h + 10, -h + 10, h - 10, h - 10), colour_, 8, 2, style_.ink);
        b->add(inner);
    }
}

// A popup taken off its parent by other means, such as the host dropping its children, also counts
// as closed.
bool ColourPicker::isOpen() const {
    auto pop = popup_.lock();
    return pop && pop->parent();
}

void ColourPicker::open() {
    auto host = host_.lock();
    if (!host || isOpen()) return;
    const PaletteStyle& s = style_;
    int cols = s.columns;
    // Rounds up so a part-filled last row has its place: in ten columns, 60 swatches take 6 rows
    // and 61 take 7.
    int rows = int((palette_.size() + size_t(cols) - 1) / size_t(cols));
    double gridW = cols * s.swatchWidth + (cols - 1) * s.spacing;
    double gridH = rows * s.swatchHeight + (rows - 1) * s.spacing;
    double fieldH = s.swatchHeight;
    double w = gridW + 2 * s.margin;
    // With the default style and palette the grid is 198 by 130, which makes the panel 204 wide
    // and 3 + 20 + 3 + 130 + 3 = 159 high.
    double h = s.margin + fieldH + s.textPadding + gridH + s.margin;

    // Where the palette stands: above the button, kept inside the area.
    Affine toStage = host->stageTransform();
    Affine toHost = toStage.inverse();
    Point top = toStage.apply({0, -style_.button / 2});
    // std::clamp needs its upper limit no lower than its lower one; the inner max sees to that,
    // and a palette wider than the area starts at its left edge.
    double left = std::clamp(top.x - w / 2, s.area.left, std::max(s.area.left, s.area.right - w));
    double up = top.y - 8 - h;
    if (up < s.area.top) up = toStage.apply({0, style_.button / 2}).y + 8;  // no room above: below
    up = std::clamp(up, s.area.top, std::max(s.area.top, s.area.bottom - h));

    auto popup = std::make_shared<Node>(s.names.popup);
    // A veil over everything else: a tap on it closes the palette. A tap, not a press, so the
    // whole touch belongs to the open palette and the press that opened it does not close it.
    Point a = toHost.apply({s.area.left, s.area.top}), b = toHost.apply({s.area.right, s.area.bottom});
    auto veil = std::make_shared<Node>(s.names.veil);
    // The host's transform may mirror an axis, so the corners are put in order again.
    veil->drawing = tile(Rect::of(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)),
                         s.ink, 0, 0, s.ink, 0.2);
    std::weak_ptr<ColourPicker> weak = weak_from_this();
    veil->bind(Action::Tap, "pickerClose", [weak](const Pointer&) {
        if (auto p = weak.lock()) p->close();
    });
    popup->add(veil);

    Point origin = toHost.apply({left, up});
    auto panel = std::make_shared<Node>(s.names.panel);
    panel->moveTo(origin);
    panel->drawing = tile(Rect::of(0, 0, w, h), 0xFFFFFF, 3, 1.5, style_.ink);
    panel->bind(Action::Press, "pickerPanel", [](const Pointer&) {});  // a press between swatches keeps it open
    popup->add(panel);

    auto field = std::make_shared<Node>(s.names.field);
    field->moveTo({s.margin, s.margin});
    panel->add(field);
    auto fieldText = std::make_shared<Node>(s.names.fieldText);
    fieldText->moveTo({fieldH + s.textPadding + 2, fieldH / 2});
    panel->add(fieldText);
    field_ = field;
    fieldText_ = fieldText;
    // Must follow the setting of field_ and fieldText_: preview returns at once without them.
    preview(colour_);

    addSwatches(*panel, s.margin + fieldH + s.textPadding);
    // On top of everything else of the screen while it is open.
    if (Node* parent = host->parent()) parent->raise(*host);
    host->add(popup);
    popup_ = popup;
}

void ColourPicker::addSwatches(Node& panel, double top) {
    const PaletteStyle& s = style_;
    std::weak_ptr<ColourPicker> weak = weak_from_this();
    for (size_t i = 0; i < palette_.size(); ++i) {
        // With ten columns and default sizes, i = 12 is column 2 of row 1: x = 3 + 2 * 20 = 43, y
        // = top + 22, and its name ends in 13.
        int c = int(i % size_t(s.columns)), r = int(i / size_t(s.columns));
        auto sw = std::make_shared<Node>(s.names.swatch + std::to_string(i + 1));
        sw->x = s.margin + c * (s.swatchWidth + s.spacing);
        sw->y = top + r * (s.swatchHeight + s.spacing);
        uint32_t rgb = palette_[i];
        sw->drawing = tile(Rect::of(0, 0, s.swatchWidth, s.swatchHeight), rgb, 0, 0, s.ink);
        sw->bind(Action::Press, "pickerPreview", [weak, rgb](const Pointer&) {
            if (auto p = weak.lock()) p->preview(rgb);
        });
        sw->bind(Action::Tap, "pickerChoose", [weak, rgb](const Pointer&) {
            if (auto p = weak.lock()) p->choose(rgb);
        });
        panel.add(sw);
    }
}

// Leaves colour_ alone, so closing the palette without a choice keeps the old colour.
void ColourPicker::preview(uint32_t rgb) {
    auto field = field_.lock();
    auto text = fieldText_.lock();
    if (!field || !text) return;
    double h = style_.swatchHeight;
    double w = style_.columns * style_.swatchWidth + (style_.columns - 1) * style_.spacing;
    field->drawing = tile(Rect::of(0, 0, w, h), 0xFFFFFF, 2, 1, style_.ink);
    field->removeAll();
    auto chip = std::make_shared<Node>(style_.names.fieldSwatch);
    chip->drawing = tile(Rect::of(1, 1, h - 1, h - 1), rgb, 0, 0, style_.ink);
    field->add(chip);
    TextStyle st;
    st.font = style_.font;
    st.size = h * 0.7;
    st.rgb = style_.ink;
    st.anchor = "left";
    Rect b = showWords(*text, hexName(rgb), st).bounds();
    // "left" puts the baseline on the origin: lower it so the letters sit in the middle.
    text->y = style_.margin + h / 2 - (b.empty ? 0 : (b.top + b.bottom) / 2);
}

void ColourPicker::close() {
    if (auto pop = popup_.lock(); pop && pop->parent()) pop->parent()->remove(*pop);
    popup_.reset();
}

// The handlers fire last, so they find the palette closed and the new colour set. Choosing the
// current colour again fires them too.
void ColourPicker::choose(uint32_t rgb) {
    close();
    setColour(rgb);
    changed_.fire();
}



}  // namespace eng
