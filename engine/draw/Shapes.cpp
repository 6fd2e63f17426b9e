// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shapes.hpp"

#include <cmath>
#include <limits>

#include "engine/draw/Render.hpp"
#include "engine/draw/RenderParts.hpp"

namespace eng {

using parts::inPixels;
using parts::toCairo;

namespace {

// Coverage of the one stage pixel centred on the point, drawn with the node's whole transform,
// so a scaled-down picture is tested at the resolution it is seen (and paintedPoint agrees).
bool drawingPaintedAt(const Drawing& d, const Affine& toStage, Point stage) {
    Rect b = d.bounds();
    // scaled to nothing: nothing is painted (and cairo would refuse the matrix)
    if (b.empty || !toStage.invertible()) return false;
    Rect sb = toStage.applyBox(b);
    // One unit of slack, because the pixel centred on the point reaches half a unit each way: with
    // sb.right at 10, a point at x = 10.4 has a pixel from 9.9 to 10.9 that may still hold ink.
    // Points further out are dropped before a surface is made.
    if (stage.x < sb.left - 1 || stage.x > sb.right + 1 || stage.y < sb.top - 1 || stage.y > sb.bottom + 1)
        return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    // Puts the stage point at (0.5, 0.5), the centre of the only pixel. It must come before
    // toStage is applied, since cairo runs the last added transform first: local to stage, then
    // stage to pixel.
    cairo_translate(cr, 0.5 - stage.x, 0.5 - stage.y);
    cairo_matrix_t m = toCairo(toStage);
    cairo_transform(cr, &m);
    d.draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    // The faintest coverage counts as a hit, so antialiased edges do too.
    bool hit = cairo_image_surface_get_data(s)[0] > 0;
    cairo_surface_destroy(s);
    return hit;
}

// Adds to `out`, so the caller starts with a fresh Rect. The flag of `n` itself is not tested,
// while a hidden child drops its whole subtree.
void boxOf(const Node& n, const Affine& t, Rect& out) {
    if (n.drawing) out.join(t.applyBox(n.drawing->bounds()));
    for (auto& c : n.children())
        if (c->visible) boxOf(*c, c->localTransform().then(t), out);
}

bool hitOf(const Node& n, const Affine& toStage, Point p) {
    for (auto it = n.children().rbegin(); it != n.children().rend(); ++it) {
        const Node& c = **it;
        if (c.visible && hitOf(c, c.localTransform().then(toStage), p)) return true;
    }
    if (!n.drawing || !toStage.invertible()) return false;
    return drawingPaintedAt(*n.drawing, toStage, p);
}

// Walks as hitOf does but returns the node whose own drawing was hit. Children go first, last to
// first, so a child wins over its parent and a later sibling over an earlier one.
Node* topOf(Node& n, const Affine& toStage, Point p) {
    for (auto it = n.children().rbegin(); it != n.children().rend(); ++it) {
        Node& c = **it;
        if (!c.visible) continue;
        if (Node* r = topOf(c, c.localTransform().then(toStage), p)) return r;
    }
    if (n.drawing && toStage.invertible() && drawingPaintedAt(*n.drawing, toStage, p)) return &n;
    return nullptr;
}

}  // namespace

Rect paintedBox(const Node& n, const Affine& toTarget) {
    Rect r;
    boxOf(n, toTarget, r);
    return r;
}

bool paintedAt(const Node& n, Point stage) {
    Affine t = n.stageTransform();
    if (!paintedBox(n, t).contains(stage) && !paintedBox(n, t).empty) {
        // allow the edge pixel a box test would cut off
        Rect b = paintedBox(n, t);
        if (stage.x < b.left - 1 || stage.x > b.right + 1 || stage.y < b.top - 1 || stage.y > b.bottom + 1)
            return false;
    }
    return hitOf(n, t, stage);
}

// Starts from the root's local transform, so `root` must be the top of the tree for `stage` to be
// in stage coordinates.
Node* topPaintedAt(Node& root, Point stage) { return topOf(root, root.localTransform(), stage); }

std::optional<Point> paintedPoint(const Node& n) {
    Affine t = n.stageTransform();
    Rect box = paintedBox(n, t);
    if (box.empty || !t.invertible()) return std::nullopt;
    Point c = box.centre();
    if (hitOf(n, t, c)) return c;
    // A8 takes a byte per pixel, so this holds the surface to about 40 MB. The centre given back
    // here has already failed the ink test.
    if (!inPixels(box) || box.width() * box.height() > 4e7) return c;  // absurdly large: give the centre
    // Grows the box to whole pixels: left 10.3 and right 12.1 give x0 = 10 and w = 3. At least one
    // pixel is kept for a box with no width or height.
    int x0 = int(std::floor(box.left)), y0 = int(std::floor(box.top));
    int w = std::max(1, int(std::ceil(box.right)) - x0), h = std::max(1, int(std::ceil(box.bottom)) - y0);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, -x0, -y0);
    Renderer r;
    cairo_matrix_t m = toCairo(t);
    cairo_transform(cr, &m);
    PaintOptions opt;
    opt.showRoot = true;
    opt.rootPlacement = false;
    opt.useCache = false;
    r.paint(cr, n, opt);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    double best = std::numeric_limits<double>::max();
    std::optional<Point> out;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            if (data[j * stride + i] == 0) continue;
            // Pixel centres, the same spots drawingPaintedAt samples. On equal distances the first
            // in row order stays, and with no ink the result is empty.
            double px = x0 + i + 0.5, py = y0 + j + 0.5;
            double d = (px - c.x) * (px - c.x) + (py - c.y) * (py - c.y);
            if (d < best) { best = d; out = Point{px, py}; }
        }
    cairo_surface_destroy(s);
    return out;
}

}  // namespace eng
