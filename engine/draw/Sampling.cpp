// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sampling.hpp"

#include "engine/platform/Parse.hpp"

#include <cairo.h>

#include <charconv>
#include <cmath>

#include "engine/draw/Render.hpp"

namespace eng {

uint32_t sampleColour(const Node& clip, Point stage) {
    Rect shown = paintedBox(clip, clip.localTransform());
    double w = std::trunc(shown.width()), h = std::trunc(shown.height());
    Affine toStage = clip.stageTransform();
    if (!toStage.invertible()) return 0;
    Point local = toStage.inverse().apply(stage);
    double px = std::trunc(local.x), py = std::trunc(local.y);
    if (!(px >= 0 && px < w && py >= 0 && py < h)) return 0;
    // Only one pixel of the canvas is read, so only that pixel is drawn: the same value at a
    // fraction of the cost of the whole canvas.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_translate(cr, -px, -py);
    Renderer r;
    PaintOptions opt;
    opt.showRoot = true;
    opt.rootPlacement = false;
    opt.rootTint = false;
    opt.useCache = false;
    r.paint(cr, clip, opt);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    uint32_t pixel = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
    cairo_surface_destroy(s);
    return pixel & 0xFFFFFF;  // opaque over white, so premultiplied equals plain
}

std::string colourText(uint32_t rgb) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, rgb & 0xFFFFFF, 16);
    return std::string(buf, r.ptr);
}

uint32_t colourValue(const std::string& text) {
    return parseWhole<uint32_t>(text, 16).value_or(0) & 0xFFFFFF;
}

}  // namespace eng
