// SPDX-License-Identifier: GPL-3.0-or-later
// What a display node paints: SVG artwork, a line of text in one of the game's fonts,
// or any custom picture. Drawings paint in the node's local coordinates.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/scene/Geometry.hpp"

// cairo's own declaration, so the display tree can hold drawings without cairo's header.
typedef struct _cairo cairo_t;

namespace eng {

class Drawing {
public:
    virtual ~Drawing() = default;
    virtual void draw(cairo_t* cr) const = 0;
    virtual Rect bounds() const = 0;
    // Cacheable drawings never change, so a raster of them can be kept per scale.
    virtual bool cacheable() const { return true; }
    // Changes whenever what the drawing paints changes (for drawings that are not cacheable).
    virtual uint64_t revision() const { return 0; }
    // What was added since `revision` (local coordinates), for a drawing that only grows; none
    // when anything may have changed.
    virtual std::optional<Rect> changedSince(uint64_t) const { return std::nullopt; }
};

}  // namespace eng
