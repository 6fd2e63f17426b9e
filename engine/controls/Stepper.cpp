// SPDX-License-Identifier: GPL-3.0-or-later
#include "Stepper.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/draw/TileArt.hpp"
#include "engine/draw/Words.hpp"

namespace eng {

// Puts a number between a down and an up arrow on a host node and keeps its value within a range.
// attach builds the nodes and must come first; an arrow's press goes through stepBy to setValue,
// which clamps and redraws by way of show. Only stepBy fires the change handlers, so setting a
// value from code is silent.
std::shared_ptr<Stepper> Stepper::attach(Node& host, StepperRange range, StepperStyle style) {
    if (!style.font) throw AssetError("the stepper " + host.name + " needs a font");
    if (range.maximum < range.minimum) std::swap(range.minimum, range.maximum);
    auto s = std::shared_ptr<Stepper>(new Stepper(range, std::move(style)));
    s->value_ = std::clamp(range.value, range.minimum, range.maximum);
    host.removeAll();
    // Arrow centres sit half the number's width, half an arrow and a gap of 6 from the middle.
    double half = s->style_.arrow / 2, off = s->style_.numberWidth / 2 + half + 6;
    auto arrow = [&](const std::string& name, Glyph g, double x, int dir) {
        auto n = std::make_shared<Node>(name);
        TileLook look;
        look.box = Rect::of(-half, -half, half, half);
        look.glyph = g;
        look.outline = s->style_.ink;
        n->drawing = std::make_shared<TileArt>(look);
        n->x = x;
        n->button = true;
        // The arrows keep the stepper alive for as long as the host is on the stage.
        n->bind(Action::Press, "stepper", [s, dir](const Pointer&) { s->stepBy(dir); });
        host.add(n);
    };
    const StepperNames& names = s->style_.names;
    arrow(names.down, Glyph::Down, -off, -1);
    auto number = std::make_shared<Node>(names.number);
    host.add(number);
    arrow(names.up, Glyph::Up, off, +1);
    s->number_ = number;
    s->show();
    return s;
}

void Stepper::setValue(double v) {
    value_ = std::clamp(v, range_.minimum, range_.maximum);
    show();
}

void Stepper::stepBy(int dir) {
    double before = value_;
    setValue(value_ + dir * range_.step);
    // At a limit the clamp undoes the step: with maximum 10 and step 3, 9 goes to 10 and fires,
    // but the next press does not.
    if (value_ == before) return;
    changed_.fire();
}



void Stepper::show() {
    auto n = number_.lock();
    if (!n) return;
    std::ostringstream os;
    // Default stream format shows at most six significant digits: 5.0 reads "5".
    os << value_;
    TextStyle st;
    st.font = style_.font;
    st.size = style_.size;
    st.rgb = style_.rgb;
    st.anchor = "center";
    showWords(*n, os.str(), st);
}

}  // namespace eng
