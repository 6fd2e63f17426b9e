// SPDX-License-Identifier: GPL-3.0-or-later
#include "Render.hpp"

#include "engine/draw/Hash.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

namespace eng {

namespace {

void setRgb(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}

cairo_matrix_t toCairo(const Affine& t) { return {t.a, t.b, t.c, t.d, t.e, t.f}; }

// A box whose pixel edges fit an int (a drawing blown up past any screen does not).
bool inPixels(const Rect& r) {
    auto ok = [](double v) { return std::fabs(v) < 1e9; };
    return ok(r.left) && ok(r.top) && ok(r.right) && ok(r.bottom);
}

// Scale about the middle of the node's own drawing, so a pushed button shrinks in place.
Affine pushedLook(const Node& n) {
    Rect b = n.drawing ? n.drawing->bounds() : Rect{};
    Point c = b.empty ? Point{0, 0} : b.centre();
    const double k = 0.92;
    return {k, 0, 0, k, c.x * (1 - k), c.y * (1 - k)};
}

Affine placementOf(const Node& n) {
    Affine t = n.localTransform();
    if (n.pressedTicks > 0 && n.button) t = pushedLook(n).then(t);
    return t;
}

// Coverage of the one stage pixel centred on the point, drawn with the node's whole transform,
// so a scaled-down picture is tested at the resolution it is seen (and paintedPoint agrees).
bool drawingPaintedAt(const Drawing& d, const Affine& toStage, Point stage) {
    Rect b = d.bounds();
    // scaled to nothing: nothing is painted (and cairo would refuse the matrix)
    if (b.empty || !toStage.invertible()) return false;
    Rect sb = toStage.applyBox(b);
    if (stage.x < sb.left - 1 || stage.x > sb.right + 1 || stage.y < sb.top - 1 || stage.y > sb.bottom + 1)
        return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, 0.5 - stage.x, 0.5 - stage.y);
    cairo_matrix_t m = toCairo(toStage);
    cairo_transform(cr, &m);
    d.draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    bool hit = cairo_image_surface_get_data(s)[0] > 0;
    cairo_surface_destroy(s);
    return hit;
}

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

Node* topOf(Node& n, const Affine& toStage, Point p) {
    for (auto it = n.children().rbegin(); it != n.children().rend(); ++it) {
        Node& c = **it;
        if (!c.visible) continue;
        if (Node* r = topOf(c, c.localTransform().then(toStage), p)) return r;
    }
    if (n.drawing && toStage.invertible() && drawingPaintedAt(*n.drawing, toStage, p)) return &n;
    return nullptr;
}

// The topmost drawing, in paint order, that stands plainly (no tint, no fade, not turned) and
// covers the whole stage: the screen's backdrop.
struct Backdrop {
    const Node* node = nullptr;
    Affine toStage;
};
bool plainlyPlaced(const Affine& t) { return t.b == 0 && t.c == 0 && t.a > 0 && t.d > 0; }
void findBackdrop(const Node& n, const Affine& parent, bool plain, double w, double h, Backdrop& out) {
    if (!n.visible || n.alpha <= 0) return;
    Affine place = placementOf(n);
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

const SvgDocument* documentOf(const Drawing* d) {
    auto* art = dynamic_cast<const SvgArt*>(d);
    return art ? &art->document() : nullptr;
}

// Clips to the ring between an outer and an inner rectangle, as four plain boxes: cairo keeps
// a clip of boxes as a region, where a path with a hole costs a mask the size of the target.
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

bool meets(const std::vector<PixelRect>& rects, double l, double t, double r, double b) {
    for (auto& x : rects)
        if (l < x.x + x.w + 1 && x.x - 1 < r && t < x.y + x.h + 1 && x.y - 1 < b) return true;
    return false;
}


void sig(const Node& n, uint64_t& h) {
    h = hashMix(h, reinterpret_cast<uintptr_t>(&n));
    h = hashMix(h, n.visible);
    if (!n.visible) return;
    h = hashMix(h, bitsOf(n.x)); h = hashMix(h, bitsOf(n.y));
    h = hashMix(h, bitsOf(n.scaleX)); h = hashMix(h, bitsOf(n.scaleY));
    h = hashMix(h, bitsOf(n.rotation)); h = hashMix(h, bitsOf(n.alpha));
    h = hashMix(h, n.tint ? *n.tint + 1 : 0);
    h = hashMix(h, reinterpret_cast<uintptr_t>(n.drawing.get()));
    if (n.drawing) h = hashMix(h, n.drawing->revision());
    h = hashMix(h, n.pressedTicks > 0 && n.button);
    h = hashMix(h, n.children().size());
    for (auto& c : n.children()) sig(*c, h);
}

}  // namespace

Affine paintPlacement(const Node& n) { return placementOf(n); }

uint64_t signature(const Node& root) {
    uint64_t h = 1469598103934665603ULL;
    sig(root, h);
    return h;
}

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

Node* topPaintedAt(Node& root, Point stage) { return topOf(root, root.localTransform(), stage); }

std::optional<Point> paintedPoint(const Node& n) {
    Affine t = n.stageTransform();
    Rect box = paintedBox(n, t);
    if (box.empty || !t.invertible()) return std::nullopt;
    Point c = box.centre();
    if (hitOf(n, t, c)) return c;
    if (!inPixels(box) || box.width() * box.height() > 4e7) return c;  // absurdly large: give the centre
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
            double px = x0 + i + 0.5, py = y0 + j + 0.5;
            double d = (px - c.x) * (px - c.x) + (py - c.y) * (py - c.y);
            if (d < best) { best = d; out = Point{px, py}; }
        }
    cairo_surface_destroy(s);
    return out;
}

Renderer::~Renderer() { clearCache(); }

void Renderer::clearCache() {
    for (auto& [k, e] : cache_) cairo_surface_destroy(e.surface);
    cache_.clear();
    order_.clear();
    bytes_ = 0;
}

void Renderer::paintStage(cairo_t* cr, const Node& root, int w, int h, double stageW, double stageH,
                          uint32_t margin, const std::vector<PixelRect>* dirty) {
    if (dirty && dirty->empty()) return;
    ++paints_;
    double k = std::min(w / stageW, h / stageH);
    double ox = std::round((w - stageW * k) / 2), oy = std::round((h - stageH * k) / 2);
    bool whole = !dirty || (dirty->size() == 1 && (*dirty)[0].x <= 0 && (*dirty)[0].y <= 0 &&
                            (*dirty)[0].x + (*dirty)[0].w >= w && (*dirty)[0].y + (*dirty)[0].h >= h);
    cairo_save(cr);
    if (!whole) {
        cairo_new_path(cr);
        for (auto& r : *dirty) cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
        cull_ = dirty;
    }
    // The stage keeps to whole pixels, so its last, partly covered column belongs to the bars.
    int sx1 = int(std::floor(ox + stageW * k)), sy1 = int(std::floor(oy + stageH * k));
    cairo_save(cr);
    cairo_rectangle(cr, ox, oy, std::max(0.0, sx1 - ox), std::max(0.0, sy1 - oy));
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, k, k);
    paint(cr, root);
    cairo_restore(cr);
    bool bars = ox > 0 || oy > 0 || sx1 < w || sy1 < h;
    if (bars && !bleed(cr, root, k, ox, oy, stageW, stageH, w, h)) {
        clipOutside(cr, 0, 0, w, h, int(ox), int(oy), std::max(int(ox), sx1), std::max(int(oy), sy1));
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        setRgb(cr, margin);
        cairo_paint(cr);
    }
    cairo_restore(cr);
    cull_ = nullptr;
    if (whole) trim(root);
}

bool Renderer::bleed(cairo_t* cr, const Node& root, double k, double ox, double oy, double stageW, double stageH,
                     int w, int h) {
    Backdrop b;
    findBackdrop(root, Affine{}, true, stageW, stageH, b);
    if (!b.node) return false;
    cairo_matrix_t m = toCairo(b.toStage.then(Affine{k, 0, 0, k, ox, oy}));
    Entry* e = rasterAt(b.node->drawing, m);
    if (!e) return false;
    // The stage's whole pixels, and within them the backdrop's fully covered ones, a little in
    // from each side with a bar: art often closes its shapes with an outline on the stage's
    // edge, and what is carried outwards is the colour just inside it.
    int sx0 = int(ox), sy0 = int(oy);
    int sx1 = int(std::floor(ox + stageW * k)), sy1 = int(std::floor(oy + stageH * k));
    Rect b0 = b.node->drawing->bounds();
    double sx = std::round(m.xx * 256) / 256, sy = std::round(m.yy * 256) / 256;
    int dx = int(std::round(m.x0)), dy = int(std::round(m.y0));
    int inset = int(std::ceil(4 * k));
    int x0 = std::max(dx + int(std::ceil(b0.left * sx)), sx0 + (sx0 > 0 ? inset : 0));
    int y0 = std::max(dy + int(std::ceil(b0.top * sy)), sy0 + (sy0 > 0 ? inset : 0));
    int x1 = std::min(dx + int(std::floor(b0.right * sx)), sx1 - (sx1 < w ? inset : 0));
    int y1 = std::min(dy + int(std::floor(b0.bottom * sy)), sy1 - (sy1 < h ? inset : 0));
    if (x1 - x0 < 2 || y1 - y0 < 2 || x0 > sx0 + inset + 2 || y0 > sy0 + inset + 2 || x1 < sx1 - inset - 2 ||
        y1 < sy1 - inset - 2)
        return false;
    int rx = dx + e->ox, ry = dy + e->oy;
    int rw = cairo_image_surface_get_width(e->surface), rh = cairo_image_surface_get_height(e->surface);
    if (rx > x0 || ry > y0 || rx + rw < x1 || ry + rh < y1) return false;
    int key[4] = {x0 - rx, y0 - ry, x1 - rx, y1 - ry};
    if (e->edgeOpaque < 0 || !std::equal(key, key + 4, e->edgeKey)) {
        std::copy(key, key + 4, e->edgeKey);
        bool opaque = true;
        if (cairo_image_surface_get_format(e->surface) == CAIRO_FORMAT_ARGB32) {
            cairo_surface_flush(e->surface);
            const unsigned char* data = cairo_image_surface_get_data(e->surface);
            int stride = cairo_image_surface_get_stride(e->surface);
            auto at = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24; };
            for (int x = key[0]; x < key[2] && opaque; ++x) opaque = at(x, key[1]) == 255 && at(x, key[3] - 1) == 255;
            for (int y = key[1]; y < key[3] && opaque; ++y) opaque = at(key[0], y) == 255 && at(key[2] - 1, y) == 255;
        }
        e->edgeOpaque = opaque;
    }
    if (!e->edgeOpaque) return false;
    auto outside = [&](int l, int t, int r, int bt, int il, int it, int ir, int ib) {
        clipOutside(cr, l, t, r, bt, il, it, ir, ib);
    };
    // Everything outside the inner rectangle: the backdrop's edge, carried on. Each band takes
    // the one row or column of pixels along its side, stretched (a padded source that small is
    // cheap; cairo copies a whole padded sub-image first). Where a drawing of the backdrop's
    // picture covers a whole side above it (the menu's hills along the bottom), that side
    // carries on that drawing's edge instead: the grass goes on, not the sky behind it.
    struct Band {
        int l, t, r, b;   // the band, in target pixels
        int sx, sy, sw, sh;  // its edge pixels, in the raster
        Edge from;
    } bands[] = {
        {0, 0, x0, h, key[0], key[1], 1, y1 - y0, {}},                    // left, with its corners
        {x1, 0, w, h, key[2] - 1, key[1], 1, y1 - y0, {}},                // right, with its corners
        {x0, 0, x1, y0, key[0], key[1], x1 - x0, 1, {}},                  // top
        {x0, y1, x1, h, key[0], key[3] - 1, x1 - x0, 1, {}},              // bottom
    };
    const PixelRect inner{x0, y0, x1 - x0, y1 - y0};
    for (int side = 0; side < 4; ++side) {
        Band& band = bands[side];
        band.from = {e->surface, rx, ry};
        if (band.r <= band.l || band.b <= band.t) continue;
        if (auto cover = coverOf(root, b.node, side, inner, k, ox, oy)) {
            band.from = *cover;
            band.sx += rx - cover->x;
            band.sy += ry - cover->y;
        }
    }
    for (auto& band : bands) {
        if (band.r <= band.l || band.b <= band.t) continue;
        cairo_save(cr);
        cairo_rectangle(cr, band.l, band.t, band.r - band.l, band.b - band.t);
        cairo_clip(cr);
        cairo_surface_t* edge = cairo_surface_create_for_rectangle(band.from.surface, band.sx, band.sy, band.sw, band.sh);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, edge, band.sx + band.from.x, band.sy + band.from.y);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_surface_destroy(edge);
        cairo_restore(cr);
    }
    // The stage's rim keeps whatever stands above the backdrop there.
    if (x0 > sx0 || y0 > sy0 || x1 < sx1 || y1 < sy1) {
        cairo_save(cr);
        outside(sx0, sy0, sx1, sy1, x0, y0, x1, y1);
        cairo_translate(cr, ox, oy);
        cairo_scale(cr, k, k);
        above_ = b.node;
        paint(cr, root);
        cairo_restore(cr);
    }
    // Past the stage, the rest of the backdrop's picture (hills, trees, a floor: other elements of
    // its file drawn above it) is drawn as far as it reaches, and so is whatever else stands partly
    // on the stage (a balloon rising out of it, a bird flying in); what lies wholly off it (parked
    // pieces, the menu's other page) stays unseen.
    cairo_save(cr);
    outside(0, 0, w, h, sx0, sy0, sx1, sy1);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, k, k);
    above_ = b.node;
    onlyOf_ = documentOf(b.node->drawing.get());
    straddle_ = Rect::of(sx0, sy0, sx1, sy1);
    paint(cr, root);
    cairo_restore(cr);
    above_ = nullptr;
    onlyOf_ = nullptr;
    straddle_ = {};
    return true;
}

namespace {
// Drawings of the backdrop's own picture above it, plainly placed, with where they stand on the target.
struct Scenery {
    const Node* node;
    Affine toTarget;
};
void sceneryOf(const Node& n, const Affine& parent, const Node* backdrop, const SvgDocument* doc, bool& passed,
               std::vector<Scenery>& out) {
    if (!n.visible || n.alpha < 1 || n.tint) return;
    Affine place = placementOf(n);
    if (!place.invertible()) return;
    Affine t = place.then(parent);
    if (&n == backdrop) passed = true;
    else if (passed && n.drawing && documentOf(n.drawing.get()) == doc && plainlyPlaced(t)) out.push_back({&n, t});
    for (auto& c : n.children()) sceneryOf(*c, t, backdrop, doc, passed, out);
}
}  // namespace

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
        if (!c) continue;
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

void Renderer::trim(const Node& root) {
    // Rasters of drawings that no node holds any more belong to screens left behind: keep some.
    // Those of the screen shown stay, hidden or at another scale, as its animations come back
    // to them.
    if (bytes_ <= keepUnseen_) return;
    std::unordered_set<const Drawing*> held;
    std::vector<const Node*> todo{&root};
    while (!todo.empty()) {
        const Node* n = todo.back();
        todo.pop_back();
        if (n->drawing) held.insert(n->drawing.get());
        for (auto& c : n->children()) todo.push_back(c.get());
    }
    for (auto it = order_.end(); it != order_.begin() && bytes_ > keepUnseen_;) {
        --it;
        auto v = cache_.find(*it);
        if (v->second.used == paints_ || held.count(v->second.keep.get())) continue;
        bytes_ -= v->second.bytes;
        cairo_surface_destroy(v->second.surface);
        cache_.erase(v);
        it = order_.erase(it);
    }
}

void Renderer::paint(cairo_t* cr, const Node& root, const PaintOptions& opt) {
    passed_ = false;
    node(cr, root, opt, true);
}

void Renderer::node(cairo_t* cr, const Node& n, const PaintOptions& opt, bool isRoot) {
    if (!n.visible && !(isRoot && opt.showRoot)) return;
    if (n.alpha <= 0 && !(isRoot && !opt.rootTint)) return;
    // A node scaled to nothing paints nothing; handing cairo its singular matrix would stop
    // the whole context drawing.
    if ((!isRoot || opt.rootPlacement) && !placementOf(n).invertible()) return;
    cairo_save(cr);
    if (!isRoot || opt.rootPlacement) {
        cairo_matrix_t m = toCairo(placementOf(n));
        cairo_transform(cr, &m);
    }
    bool tinted = n.tint && (!isRoot || opt.rootTint);
    bool faded = n.alpha < 1;
    if (tinted || faded) {
        // Draw into a group no bigger than the node's box, then tint or fade it as one.
        Rect b = paintedBox(n, Affine{});
        if (b.empty) { cairo_restore(cr); return; }
        cairo_rectangle(cr, b.left - 2, b.top - 2, b.width() + 4, b.height() + 4);
        cairo_clip(cr);
        cairo_push_group(cr);
    }
    if (&n == above_) passed_ = true;  // drawings from the next one on
    else if (n.drawing && (!above_ || passed_) && pastTheStage(cr, *n.drawing))
        content(cr, n.drawing, opt.useCache);
    for (auto& c : n.children()) node(cr, *c, opt, false);
    if (tinted || faded) {
        cairo_pattern_t* group = cairo_pop_group(cr);
        if (tinted) {
            if (faded) cairo_push_group(cr);
            setRgb(cr, *n.tint);
            cairo_mask(cr, group);
            if (faded) {
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, n.alpha);
            }
        } else {
            cairo_set_source(cr, group);
            cairo_paint_with_alpha(cr, n.alpha);
        }
        cairo_pattern_destroy(group);
    }
    cairo_restore(cr);
}

bool Renderer::pastTheStage(cairo_t* cr, const Drawing& d) const {
    if (straddle_.empty && !onlyOf_) return true;  // not drawing round the stage
    if (onlyOf_ && documentOf(&d) == onlyOf_) return true;
    if (straddle_.empty) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    Rect box = Affine{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}.applyBox(d.bounds());
    return box.overlaps(straddle_);
}

void Renderer::content(cairo_t* cr, const std::shared_ptr<const Drawing>& d, bool useCache) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // What lies wholly outside the clip (off the stage, or away from the changed parts) is
    // neither drawn nor rasterised.
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    Rect own = d->bounds();
    if (own.empty || own.right < cx0 || own.left > cx1 || own.bottom < cy0 || own.top > cy1) return;
    if (cull_) {  // drawing part of the target: skip what lies wholly outside it
        Rect box = Affine{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}.applyBox(d->bounds());
        if (box.empty || !meets(*cull_, box.left, box.top, box.right, box.bottom)) return;
    }
    bool axisAligned = m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0;
    if (!useCache || !d->cacheable() || !axisAligned) {
        d->draw(cr);
        return;
    }
    Entry* e = rasterAt(d, m);
    if (!e) return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, e->surface, std::round(m.x0) + e->ox, std::round(m.y0) + e->oy);
    cairo_paint(cr);
    cairo_restore(cr);
}

Renderer::Entry* Renderer::rasterAt(const std::shared_ptr<const Drawing>& d, const cairo_matrix_t& m) {
    // Scales are kept to 1/256 so a raster is reused across frames at the same size.
    double sx = std::round(m.xx * 256) / 256, sy = std::round(m.yy * 256) / 256;
    uint64_t key = hashMix(hashMix(reinterpret_cast<uintptr_t>(d.get()), bitsOf(sx)), bitsOf(sy));
    return raster(d, sx, sy, key);
}

Renderer::Entry* Renderer::raster(const std::shared_ptr<const Drawing>& d, double sx, double sy, uint64_t key) {
    auto it = cache_.find(key);
    if (it != cache_.end() && it->second.keep == d) {
        order_.splice(order_.begin(), order_, it->second.lru);
        it->second.used = paints_;
        return &it->second;
    }
    if (it != cache_.end()) {  // a stale key (the drawing was freed and its address reused)
        cairo_surface_destroy(it->second.surface);
        bytes_ -= it->second.bytes;
        order_.erase(it->second.lru);
        cache_.erase(it);
    }
    Rect b = d->bounds();
    if (b.empty || !inPixels(Rect::of(b.left * sx, b.top * sy, b.right * sx, b.bottom * sy))) return nullptr;
    int x0 = int(std::floor(b.left * sx)), y0 = int(std::floor(b.top * sy));
    int x1 = int(std::ceil(b.right * sx)), y1 = int(std::ceil(b.bottom * sy));
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0 || double(w) * h > 6e7) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, -x0, -y0);
    cairo_scale(cr, sx, sy);
    d->draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    // Fully opaque rasters (backdrops) are kept without alpha so painting them is a plain copy.
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    bool opaque = true;
    for (int j = 0; j < h && opaque; ++j) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + j * stride);
        for (int i = 0; i < w; ++i)
            if ((row[i] >> 24) != 255) { opaque = false; break; }
    }
    if (opaque) {
        cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_surface_flush(rgb);
        unsigned char* dst = cairo_image_surface_get_data(rgb);
        int ds = cairo_image_surface_get_stride(rgb);
        for (int j = 0; j < h; ++j) std::memcpy(dst + j * ds, data + j * stride, size_t(w) * 4);
        cairo_surface_mark_dirty(rgb);
        cairo_surface_destroy(s);
        s = rgb;
    }
    order_.push_front(key);
    Entry e{s, x0, y0, d, order_.begin(), size_t(w) * h * 4, paints_};
    bytes_ += e.bytes;
    auto& slot = cache_[key] = e;
    while (bytes_ > budget_ && order_.size() > 1) {
        uint64_t victim = order_.back();
        auto v = cache_.find(victim);
        bytes_ -= v->second.bytes;
        cairo_surface_destroy(v->second.surface);
        cache_.erase(v);
        order_.pop_back();
    }
    return cache_.count(key) ? &slot : nullptr;
}

}  // namespace eng
