// SPDX-License-Identifier: GPL-3.0-or-later
// A numeric stepper: a number between a down and an up arrow. Built into a host node of the
// layout (its parts centred on the host's origin); each press on an arrow moves the value one
// step within its range and raises the change event when the value moved.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw/Text.hpp"
#include "engine/scene/Handlers.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

struct StepperRange {
    double minimum = 1, maximum = 40, step = 1, value = 12;
};

// What the stepper calls its parts: scripts and tests find them by these names.
struct StepperNames {
    std::string down = "down", number = "number", up = "up";
};

struct StepperStyle {
    std::shared_ptr<const Font> font;  // required
    double size = 60;
    uint32_t rgb = 0x808080;
    uint32_t ink = 0x000000;  // the arrow tiles' outline
    StepperNames names;
    double arrow = 72;        // side of each arrow tile, in the host's units
    double numberWidth = 96;  // room kept for the number between the arrows
};

class Stepper : public std::enable_shared_from_this<Stepper> {
public:
    // Replaces the host's children with the stepper's parts.
    static std::shared_ptr<Stepper> attach(Node& host, StepperRange range, StepperStyle style);

    double value() const { return value_; }
    const StepperRange& range() const { return range_; }
    // Sets the value (kept in range) without raising the change event.
    void setValue(double v);
    void up() { stepBy(+1); }
    void down() { stepBy(-1); }
    // Binding the same name again adds nothing.
    bool onChange(const std::string& name, std::function<void()> fn) { return changed_.add(name, std::move(fn)); }
    void unbindChange(const std::string& name) { changed_.remove(name); }

private:
    Stepper(StepperRange range, StepperStyle style) : range_(range), style_(std::move(style)) {}
    void stepBy(int dir);
    void show();
    StepperRange range_;
    StepperStyle style_;
    double value_ = 0;
    std::weak_ptr<Node> number_;
    Handlers<> changed_;
};

}  // namespace eng
