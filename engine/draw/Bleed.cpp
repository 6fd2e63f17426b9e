// SPDX-License-Identifier: GPL-3.0-or-later
// The bars round the stage: a screen of another shape than the stage shows the backdrop's edge
// carried on, with the rest of the backdrop's picture and whatever stands partly on the stage.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/draw/Render.hpp"
#include "engine/draw/RenderParts.hpp"

namespace eng {

namespace parts {

namespace {
void findBackdrop(const Node& n, const Affine& parent, bool plain, double w, double h, Backdrop& out) {
    if (!n.visible || n.alpha <= 0) return;
    Affine place = paintPlacement(n);
    if (!place.invertible()) return;
    Affine t = place.then(parent);
    plain = plain && !n.tint && n.alpha >= 1;
    if (plain && n.drawing && n.drawing->cacheable() && plainlyPlaced(t)) {
        Rect b = t.applyBox(n.drawing->bounds());
        const double e = 0.5;
        if (!b.empty && b.left <= e && b.top <= e && b.right >= w - e && b.bottom >= h - e) out = {&n, t};
    }
    for (auto& c : n.children()) findBackdrop(*c, t, plain, w, h, out);
}

}  // namespace

Backdrop backdropOf(const Node& root, double stageW, double stageH) {
    Backdrop b;
    findBackdrop(root, Affine{}, true, stageW, stageH, b);
    return b;
}

const SvgDocument* documentOf(const Drawing* d) {
    auto* art = dynamic_cast<const SvgArt*>(d);
    return art ? &art->document() : nullptr;
}

Pixels plainPixels(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return {};
    cairo_format_t f = cairo_image_surface_get_format(target);
    if (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_RGB24) return {};
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(target, &dx, &dy);
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != 0 || m.y0 != 0 || dx != 0 || dy != 0) return {};
    Pixels p{cairo_image_surface_get_data(target), f, cairo_image_surface_get_width(target),
             cairo_image_surface_get_height(target), cairo_image_surface_get_stride(target)};
    return p.data ? p : Pixels{};
}

void clipOutside(cairo_t* cr, int l, int t, int r, int b, int il, int it, int ir, int ib) {
    il = std::clamp(il, l, r);
    ir = std::clamp(ir, il, r);
    it = std::clamp(it, t, b);
    ib = std::clamp(ib, it, b);
    cairo_new_path(cr);
    if (it > t) cairo_rectangle(cr, l, t, r - l, it - t);
    if (b > ib) cairo_rectangle(cr, l, ib, r - l, b - ib);
    if (il > l) cairo_rectangle(cr, l, it, il - l, ib - it);
    if (r > ir) cairo_rectangle(cr, ir, it, r - ir, ib - it);
    cairo_clip(cr);
}

}  // namespace parts

using parts::clipOutside;
using parts::documentOf;
using parts::plainlyPlaced;
using parts::toCairo;

namespace {

// The stage's whole pixels, and within them the backdrop's fully covered ones, a little in
// from each side with a bar: art often closes its shapes with an outline on the stage's
// edge, and what is carried outwards is the colour just inside it.
struct Rim {
    int sx0, sy0, sx1, sy1;  // the stage
    int x0, y0, x1, y1;      // the inner rectangle
};
std::optional<Rim> rimOf(const Rect& b0, const cairo_matrix_t& m, double k, double ox, double oy, double stageW,
                         double stageH, int w, int h) {
    Rim r;
    r.sx0 = int(ox), r.sy0 = int(oy);
    r.sx1 = int(std::floor(ox + stageW * k)), r.sy1 = int(std::floor(oy + stageH * k));
    double sx = std::round(m.xx * 256) / 256, sy = std::round(m.yy * 256) / 256;
    int dx = int(std::round(m.x0)), dy = int(std::round(m.y0));
    int inset = int(std::ceil(4 * k));
    r.x0 = std::max(dx + int(std::ceil(b0.left * sx)), r.sx0 + (r.sx0 > 0 ? inset : 0));
    r.y0 = std::max(dy + int(std::ceil(b0.top * sy)), r.sy0 + (r.sy0 > 0 ? inset : 0));
    r.x1 = std::min(dx + int(std::floor(b0.right * sx)), r.sx1 - (r.sx1 < w ? inset : 0));
    r.y1 = std::min(dy + int(std::floor(b0.bottom * sy)), r.sy1 - (r.sy1 < h ? inset : 0));
    if (r.x1 - r.x0 < 2 || r.y1 - r.y0 < 2 || r.x0 > r.sx0 + inset + 2 || r.y0 > r.sy0 + inset + 2 ||
        r.x1 < r.sx1 - inset - 2 || r.y1 < r.sy1 - inset - 2)
        return std::nullopt;
    return r;
}

// Drawings of the backdrop's own picture above it, plainly placed, with where they stand on the target.
struct Scenery {
    const Node* node;
    Affine toTarget;
};
void sceneryOf(const Node& n, const Affine& parent, const Node* backdrop, const SvgDocument* doc, bool& passed,
               std::vector<Scenery>& out) {
    if (!n.visible || n.alpha < 1 || n.tint) return;
    Affine place = paintPlacement(n);
    if (!place.invertible()) return;
    Affine t = place.then(parent);
    if (&n == backdrop) passed = true;
    else if (passed && n.drawing && documentOf(n.drawing.get()) == doc && plainlyPlaced(t)) out.push_back({&n, t});
    for (auto& c : n.children()) sceneryOf(*c, t, backdrop, doc, passed, out);
}
// One side's bar: the one row or column of edge pixels it carries on, from a raster standing at
// (fx, fy) on the target.
struct Bar {
    int l, t, r, b;      // the bar, in target pixels
    int sx, sy, sw, sh;  // its edge pixels, in the raster
    cairo_surface_t* from = nullptr;
    int fx = 0, fy = 0;
};

// The bars written as cairo would pad the edge out (each pixel the nearest edge pixel, opaque),
// inside the parts of the target being drawn; cairo's padding goes pixel by pixel, a hundred
// times slower at 4K. False where the target is not plain pixels in memory.
bool stretchByHand(cairo_t* cr, const Bar (&bars)[4], const std::vector<PixelRect>* only) {
    parts::Pixels px = parts::plainPixels(cr);
    if (!px) return false;
    for (auto& bar : bars)
        if (bar.r > bar.l && bar.b > bar.t && cairo_image_surface_get_format(bar.from) != CAIRO_FORMAT_ARGB32 &&
            cairo_image_surface_get_format(bar.from) != CAIRO_FORMAT_RGB24)
            return false;
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    std::vector<PixelRect> whole{{0, 0, px.w, px.h}};
    for (auto& bar : bars) {
        if (bar.r <= bar.l || bar.b <= bar.t) continue;
        cairo_surface_flush(bar.from);
        const unsigned char* src = cairo_image_surface_get_data(bar.from);
        int sstride = cairo_image_surface_get_stride(bar.from);
        int ax = bar.sx + bar.fx, ay = bar.sy + bar.fy;  // where the edge's first pixel stands
        for (auto& r : only ? *only : whole) {
            int l = std::max({r.x, bar.l, 0}), t = std::max({r.y, bar.t, 0});
            int rr = std::min({r.x + r.w, bar.r, px.w}), b = std::min({r.y + r.h, bar.b, px.h});
            for (int y = t; y < b; ++y) {
                int v = bar.sy + std::clamp(y - ay, 0, bar.sh - 1);
                const auto* row = reinterpret_cast<const uint32_t*>(src + size_t(v) * size_t(sstride));
                auto* out = reinterpret_cast<uint32_t*>(px.data + size_t(y) * size_t(px.stride));
                for (int x = l; x < rr; ++x) out[x] = row[bar.sx + std::clamp(x - ax, 0, bar.sw - 1)] | 0xFF000000u;
            }
        }
    }
    cairo_surface_mark_dirty(target);
    return true;
}

}  // namespace

bool Renderer::bleed(cairo_t* cr, const Node& root, double k, double ox, double oy, double stageW, double stageH,
                     int w, int h) {
    parts::Backdrop b = parts::backdropOf(root, stageW, stageH);
    if (!b.node) return false;
    cairo_matrix_t m = toCairo(b.toStage.then(Affine{k, 0, 0, k, ox, oy}));
    Entry* e = rasterAt(b.node->drawing, m);
    if (!e || !e->surface) return false;
    auto rim = rimOf(b.node->drawing->bounds(), m, k, ox, oy, stageW, stageH, w, h);
    if (!rim) return false;
    int rx = int(std::round(m.x0)) + e->ox, ry = int(std::round(m.y0)) + e->oy;
    int rw = cairo_image_surface_get_width(e->surface), rh = cairo_image_surface_get_height(e->surface);
    if (rx > rim->x0 || ry > rim->y0 || rx + rw < rim->x1 || ry + rh < rim->y1) return false;
    int key[4] = {rim->x0 - rx, rim->y0 - ry, rim->x1 - rx, rim->y1 - ry};
    if (!opaqueAlong(*e, key)) return false;
    carryEdges(cr, root, b.node, *e, rx, ry, key, {rim->x0, rim->y0, rim->x1 - rim->x0, rim->y1 - rim->y0}, k, ox,
               oy, w, h);
    paintRound(cr, root, b.node, {rim->sx0, rim->sy0, rim->sx1 - rim->sx0, rim->sy1 - rim->sy0},
               {rim->x0, rim->y0, rim->x1 - rim->x0, rim->y1 - rim->y0}, k, ox, oy, w, h);
    return true;
}

// Whether the raster's pixels along the rectangle `key` (left, top, right, bottom in it) are all
// opaque; kept with the raster for the next frame.
bool Renderer::opaqueAlong(Entry& e, const int key[4]) {
    if (e.edgeOpaque >= 0 && std::equal(key, key + 4, e.edgeKey)) return e.edgeOpaque;
    std::copy(key, key + 4, e.edgeKey);
    bool opaque = true;
    if (cairo_image_surface_get_format(e.surface) == CAIRO_FORMAT_ARGB32) {
        cairo_surface_flush(e.surface);
        const unsigned char* data = cairo_image_surface_get_data(e.surface);
        int stride = cairo_image_surface_get_stride(e.surface);
        auto at = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24; };
        for (int x = key[0]; x < key[2] && opaque; ++x) opaque = at(x, key[1]) == 255 && at(x, key[3] - 1) == 255;
        for (int y = key[1]; y < key[3] && opaque; ++y) opaque = at(key[0], y) == 255 && at(key[2] - 1, y) == 255;
    }
    e.edgeOpaque = opaque;
    return opaque;
}

// Everything outside the inner rectangle: the backdrop's edge, carried on. Each band takes
// the one row or column of pixels along its side, stretched (a padded source that small is
// cheap; cairo copies a whole padded sub-image first). Where a drawing of the backdrop's
// picture covers a whole side above it (the menu's hills along the bottom), that side
// carries on that drawing's edge instead: the grass goes on, not the sky behind it.
void Renderer::carryEdges(cairo_t* cr, const Node& root, const Node* backdrop, const Entry& e, int rx, int ry,
                          const int key[4], const PixelRect& inner, double k, double ox, double oy, int w, int h) {
    const int x0 = inner.x, y0 = inner.y, x1 = inner.x + inner.w, y1 = inner.y + inner.h;
    Bar bars[] = {
        {0, 0, x0, h, key[0], key[1], 1, y1 - y0},        // left, with its corners
        {x1, 0, w, h, key[2] - 1, key[1], 1, y1 - y0},    // right, with its corners
        {x0, 0, x1, y0, key[0], key[1], x1 - x0, 1},      // top
        {x0, y1, x1, h, key[0], key[3] - 1, x1 - x0, 1},  // bottom
    };
    for (int side = 0; side < 4; ++side) {
        Bar& bar = bars[side];
        bar.from = e.surface, bar.fx = rx, bar.fy = ry;
        if (bar.r <= bar.l || bar.b <= bar.t) continue;
        if (auto cover = coverOf(root, backdrop, side, inner, k, ox, oy)) {
            bar.from = cover->surface, bar.fx = cover->x, bar.fy = cover->y;
            bar.sx += rx - cover->x;
            bar.sy += ry - cover->y;
        }
    }
    if (stretchByHand(cr, bars, cull_)) return;
    for (auto& bar : bars) {
        if (bar.r <= bar.l || bar.b <= bar.t) continue;
        cairo_save(cr);
        cairo_rectangle(cr, bar.l, bar.t, bar.r - bar.l, bar.b - bar.t);
        cairo_clip(cr);
        cairo_surface_t* edge = cairo_surface_create_for_rectangle(bar.from, bar.sx, bar.sy, bar.sw, bar.sh);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, edge, bar.sx + bar.fx, bar.sy + bar.fy);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_surface_destroy(edge);
        cairo_restore(cr);
    }
}

// Over the carried edge: the stage's rim keeps whatever stands above the backdrop there; past
// the stage, the rest of the backdrop's picture (hills, trees, a floor: other elements of its
// file drawn above it) is drawn as far as it reaches, and so is whatever else stands partly on
// the stage (a balloon rising out of it, a bird flying in); what lies wholly off it (parked
// pieces, the menu's other page) stays unseen.
void Renderer::paintRound(cairo_t* cr, const Node& root, const Node* backdrop, const PixelRect& stage,
                          const PixelRect& inner, double k, double ox, double oy, int w, int h) {
    struct {
        int sx0, sy0, sx1, sy1, x0, y0, x1, y1;
    } r{stage.x, stage.y, stage.x + stage.w, stage.y + stage.h, inner.x, inner.y, inner.x + inner.w, inner.y + inner.h};
    if (r.x0 > r.sx0 || r.y0 > r.sy0 || r.x1 < r.sx1 || r.y1 < r.sy1) {
        cairo_save(cr);
        clipOutside(cr, r.sx0, r.sy0, r.sx1, r.sy1, r.x0, r.y0, r.x1, r.y1);
        cairo_translate(cr, ox, oy);
        cairo_scale(cr, k, k);
        above_ = backdrop;
        paint(cr, root);
        cairo_restore(cr);
    }
    cairo_save(cr);
    clipOutside(cr, 0, 0, w, h, r.sx0, r.sy0, r.sx1, r.sy1);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, k, k);
    above_ = backdrop;
    onlyOf_ = documentOf(backdrop->drawing.get());
    straddle_ = Rect::of(r.sx0, r.sy0, r.sx1, r.sy1);
    paint(cr, root);
    cairo_restore(cr);
    above_ = nullptr;
    onlyOf_ = nullptr;
    straddle_ = {};
}

std::optional<Renderer::Edge> Renderer::coverOf(const Node& root, const Node* backdrop, int side,
                                                const PixelRect& in, double k, double ox, double oy) {
    const SvgDocument* doc = documentOf(backdrop->drawing.get());
    if (!doc) return std::nullopt;
    std::vector<Scenery> found;
    bool passed = false;
    sceneryOf(root, Affine{k, 0, 0, k, ox, oy}, backdrop, doc, passed, found);
    // The row or column just inside the side, in target pixels.
    const int l = in.x, t = in.y, r = in.x + in.w, bt = in.y + in.h;
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        cairo_matrix_t m = toCairo(it->toTarget);
        Entry* c = rasterAt(it->node->drawing, m);
        if (!c || !c->surface) continue;  // one kept as parts has a clear middle
        int cx = int(std::round(m.x0)) + c->ox, cy = int(std::round(m.y0)) + c->oy;
        int cw = cairo_image_surface_get_width(c->surface), ch = cairo_image_surface_get_height(c->surface);
        int ax = side == 1 ? r - 1 : l, ay = side == 3 ? bt - 1 : t;  // first pixel of the edge
        int bx = side == 0 ? l + 1 : r, by = side == 2 ? t + 1 : bt;  // one past the last
        if (ax < cx || ay < cy || bx > cx + cw || by > cy + ch) continue;
        cairo_surface_flush(c->surface);
        const unsigned char* data = cairo_image_surface_get_data(c->surface);
        int stride = cairo_image_surface_get_stride(c->surface);
        if (cairo_image_surface_get_format(c->surface) == CAIRO_FORMAT_RGB24) return Edge{c->surface, cx, cy};
        bool opaque = true;
        for (int y = ay; y < by && opaque; ++y)
            for (int x = ax; x < bx && opaque; ++x)
                opaque = reinterpret_cast<const uint32_t*>(data + (y - cy) * stride)[x - cx] >> 24 == 255;
        if (opaque) return Edge{c->surface, cx, cy};
    }
    return std::nullopt;
}

}  // namespace eng
