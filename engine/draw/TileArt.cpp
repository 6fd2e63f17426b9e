// SPDX-License-Identifier: GPL-3.0-or-later
#include "TileArt.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
void rgb(cairo_t* cr, uint32_t c, double a = 1) {
    cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, a);
}
}  // namespace

Rect TileArt::bounds() const {
    // A stroke lies half on each side of the edge, so an outline of 6 adds 3 all round.
    double h = look_.outlineWidth / 2;
    const Rect& b = look_.box;
    return Rect::of(b.left - h, b.top - h, b.right + h, b.bottom + h);
}

void TileArt::draw(cairo_t* cr) const {
    const Rect& b = look_.box;
    // Held to half the shorter side so the corner arcs cannot overlap: a 200 by 60 box with radius
    // 40 gets 30, and its ends become half circles.
    double r = std::min({look_.radius, b.width() / 2, b.height() / 2});
    cairo_save(cr);
    cairo_new_path(cr);
    if (r > 0) {
        // Only the corners are given, clockwise from the top right; cairo joins each arc to the
        // one before with a straight side.
        cairo_arc(cr, b.right - r, b.top + r, r, -M_PI / 2, 0);
        cairo_arc(cr, b.right - r, b.bottom - r, r, 0, M_PI / 2);
        cairo_arc(cr, b.left + r, b.bottom - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, b.left + r, b.top + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    } else {
        cairo_rectangle(cr, b.left, b.top, b.width(), b.height());
    }
    rgb(cr, look_.fill, look_.fillAlpha);
    if (look_.outlineWidth > 0) {
        cairo_fill_preserve(cr);
        rgb(cr, look_.outline);
        cairo_set_line_width(cr, look_.outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    if (look_.glyph != Glyph::None) {
        Point c = b.centre();
        double s = std::min(b.width(), b.height()) * 0.28;
        // y grows downwards, so -1 turns the tip up. In a 100 by 100 box s is 28: the tip is 21
        // from the centre and the base 15.4 on the other side.
        double dir = look_.glyph == Glyph::Up ? -1 : 1;
        cairo_move_to(cr, c.x - s, c.y - dir * s * 0.55);
        cairo_line_to(cr, c.x + s, c.y - dir * s * 0.55);
        cairo_line_to(cr, c.x, c.y + dir * s * 0.75);
        cairo_close_path(cr);
        rgb(cr, look_.glyphColour);
        cairo_fill_preserve(cr);
        // Stroked in the fill's colour, which rounds the corners and adds 3 units all round.
        cairo_set_line_width(cr, 6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace eng
