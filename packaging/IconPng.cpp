// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the game's SVG icon as a square PNG of one size, at build time, so the PNGs of the
// icon theme never drift from the drawing.   usage: vocales_icon_png ICON.svg SIZE OUT.png
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ICON.svg SIZE OUT.png\n", argv[0]);
        return 2;
    }
    int size = std::atoi(argv[2]);
    if (size < 1 || size > 4096) {
        std::fprintf(stderr, "%s: not a size: %s\n", argv[0], argv[2]);
        return 2;
    }
    GError* err = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_file(argv[1], &err);
    if (!svg) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], err ? err->message : "cannot read");
        if (err) g_error_free(err);
        return 1;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(s);
    RsvgRectangle viewport{0, 0, double(size), double(size)};
    bool ok = rsvg_handle_render_document(svg, cr, &viewport, &err);
    cairo_destroy(cr);
    ok = ok && cairo_surface_write_to_png(s, argv[3]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    g_object_unref(svg);
    if (!ok) {
        std::fprintf(stderr, "%s: cannot render %s to %s%s%s\n", argv[0], argv[1], argv[3], err ? ": " : "",
                     err ? err->message : "");
        if (err) g_error_free(err);
        return 1;
    }
    return 0;
}
