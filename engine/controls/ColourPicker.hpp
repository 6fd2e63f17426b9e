// SPDX-License-Identifier: GPL-3.0-or-later
// A pop-up colour picker: a swatch button showing the chosen colour; a press on it opens a
// palette of small swatches above it, with a text field naming the colour under the finger.
// A tap on a palette swatch chooses that colour, closes the palette and raises the change
// event; a touch anywhere else closes it unchanged.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw/Text.hpp"
#include "engine/scene/Handlers.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

// What the picker calls its parts: scripts and tests find them by these names. Swatch n
// (from 1) is `swatch` followed by n.
struct PaletteNames {
    std::string button = "button", chosen = "chosen", popup = "palette", veil = "veil", panel = "panel",
                field = "field", fieldText = "fieldText", swatch = "swatch", fieldSwatch = "fieldSwatch";
};

struct PaletteStyle {
    std::shared_ptr<const Font> font;  // for the text field; required
    uint32_t ink = 0x000000;  // outlines, the veil and the colour's name
    PaletteNames names;
    double swatchWidth = 18, swatchHeight = 20;
    double spacing = 2;      // between swatches
    double margin = 3;       // around the whole palette
    double textPadding = 3;  // around the text field
    int columns = 10;
    double button = 72;      // side of the swatch button
    Rect area;  // stage area the palette must stay inside
};

// Six rows of ten: greys, then ten hues from deep to pale.
std::vector<uint32_t> defaultPalette();

class ColourPicker : public std::enable_shared_from_this<ColourPicker> {
public:
    // Replaces the host's children with the picker's button (centred on the host's origin).
    static std::shared_ptr<ColourPicker> attach(Node& host, uint32_t colour, PaletteStyle style,
                                                std::vector<uint32_t> palette = defaultPalette());

    uint32_t colour() const { return colour_; }
    // Sets the colour shown without raising the change event.
    void setColour(uint32_t rgb);
    bool isOpen() const;
    void open();
    void close();
    // Binding the same name again adds nothing.
    bool onChange(const std::string& name, std::function<void()> fn) { return changed_.add(name, std::move(fn)); }
    void unbindChange(const std::string& name) { changed_.remove(name); }
    const std::vector<uint32_t>& palette() const { return palette_; }

private:
    ColourPicker(uint32_t colour, PaletteStyle style, std::vector<uint32_t> palette)
        : colour_(colour & 0xFFFFFF), style_(std::move(style)), palette_(std::move(palette)) {}
    void choose(uint32_t rgb);
    void preview(uint32_t rgb);
    // The palette's swatches in rows, the first row `top` below the panel's top.
    void addSwatches(Node& panel, double top);
    std::weak_ptr<Node> host_, button_, popup_, field_, fieldText_;
    uint32_t colour_;
    PaletteStyle style_;
    std::vector<uint32_t> palette_;
    Handlers<> changed_;
};

}  // namespace eng
