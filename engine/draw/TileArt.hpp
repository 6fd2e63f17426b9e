// SPDX-License-Identifier: GPL-3.0-or-later
// Plain shapes drawn by code for the engine's own controls: a rounded tile with an outline,
// optionally carrying an arrow, and a flat rectangle.
#pragma once
#include <cstdint>

#include "engine/draw/Drawing.hpp"

namespace eng {

enum class Glyph { None, Up, Down };

struct TileLook {
    Rect box = Rect::of(-36, -36, 36, 36);
    double radius = 14;
    uint32_t fill = 0xFFFFFF;
    double fillAlpha = 1;
    uint32_t outline = 0x000000;
    double outlineWidth = 3;  // 0: none
    Glyph glyph = Glyph::None;
    uint32_t glyphColour = 0x3A7BD5;
};

class TileArt : public Drawing {
public:
    explicit TileArt(TileLook look) : look_(look) {}
    void draw(cairo_t* cr) const override;
    Rect bounds() const override;
    const TileLook& look() const { return look_; }

private:
    TileLook look_;
};

}  // namespace eng
