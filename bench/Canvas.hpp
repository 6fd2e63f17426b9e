// A picture the size of the window and the renderer that paints the stage into it, letterboxed
// as the window does, for the benchmarks that time a frame.
#pragma once
#include <cairo.h>

#include "engine/Render.hpp"

struct Canvas {
    Canvas(int width, int height)
        : w(width), h(height), surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)), cr(cairo_create(surface)) {}
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void paint(const eng::Node& root) { renderer.paintStage(cr, root, w, h, 800, 480); }

    int w, h;
    cairo_surface_t* surface;
    cairo_t* cr;
    eng::Renderer renderer;
};
