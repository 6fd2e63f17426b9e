// SPDX-License-Identifier: GPL-3.0-or-later
#include "Render.hpp"

#include "engine/draw/Hash.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <unordered_set>

#include "engine/draw/RenderParts.hpp"

namespace eng {

using parts::clipOutside;
using parts::documentOf;
using parts::inPixels;
using parts::setRgb;
using parts::toCairo;

namespace {

// Scale about the middle of the node's own drawing, so a pushed button shrinks in place.
Affine pushedLook(const Node& n) {
    Rect b = n.drawing ? n.drawing->bounds() : Rect{};
    Point c = b.empty ? Point{0, 0} : b.centre();
    const double k = 0.92;
    return {k, 0, 0, k, c.x * (1 - k), c.y * (1 - k)};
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

Affine paintPlacement(const Node& n) {
    Affine t = n.localTransform();
    if (n.pressedTicks > 0 && n.button) t = pushedLook(n).then(t);
    return t;
}

uint64_t signature(const Node& root) {
    uint64_t h = 1469598103934665603ULL;
    sig(root, h);
    return h;
}

namespace {
// Past four threads a 4K frame gains little (a tenth more at eight); a small board has four cores.
int defaultBands() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }
// Below this many pixels a frame is quick on one thread, and a window this small starts none.
constexpr double kBandedPixels = 1.2e6;
constexpr int kBandRows = 96;  // a band no thinner than this
}  // namespace

Renderer::Renderer() : mostBands_(defaultBands()) {}

Renderer::~Renderer() {
    bands_.reset();
    clearCache();
}

void Renderer::setBands(int most) {
    mostBands_ = std::max(1, most);
    if (bands_ && bands_->size() != mostBands_) bands_.reset();
}

void Renderer::clearCache() {
    dropFloor();
    for (auto& [k, e] : cache_) release(e);
    cache_.clear();
    order_.clear();
    bytes_ = 0;
}

void Renderer::paintStage(cairo_t* cr, const Node& root, int w, int h, double stageW, double stageH,
                          uint32_t margin, const std::vector<PixelRect>* dirty) {
    if (dirty && dirty->empty()) return;
    ++paints_;
    idle_ = 0;
    targetW_ = w, targetH_ = h;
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
    PixelRect stage{int(ox), int(oy), std::max(0, sx1 - int(ox)), std::max(0, sy1 - int(oy))};
    bool bars = ox > 0 || oy > 0 || sx1 < w || sy1 < h;
    lastK_ = k, lastOx_ = ox, lastOy_ = oy;
    cairo_surface_t* target = cairo_get_target(cr);
    // The floor is copied as it is, so it keeps the target's own kind of pixels.
    lastBars_ = bars || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
                (cairo_image_surface_get_format(target) != CAIRO_FORMAT_RGB24 &&
                 cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32);
    if (!lastBars_) lastFormat_ = cairo_image_surface_get_format(target);
    keepFloor(root, false);
    skip_ = floor_.surface ? floor_.count : 0;
    paintInside(cr, root, stage, k, ox, oy);
    skip_ = 0;
    if (bars && !bleed(cr, root, k, ox, oy, stageW, stageH, w, h)) {
        clipOutside(cr, 0, 0, w, h, int(ox), int(oy), std::max(int(ox), sx1), std::max(int(oy), sy1));
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        setRgb(cr, margin);
        cairo_paint(cr);
    }
    cairo_restore(cr);
    cull_ = nullptr;
    if (whole) trim(root);
    if (paints_ > kStale) letGo(paints_ - kStale);
    if (paints_ > kSettle) {
        crop(paints_ - kSettle);
        letGoOtherSizes(paints_ - kSettle);
    }
}

void Renderer::paintRows(cairo_t* cr, const Node& root, const PixelRect& stage, int top, int bottom, double k,
                         double ox, double oy) {
    cairo_save(cr);
    cairo_rectangle(cr, stage.x, top, stage.w, bottom - top);
    cairo_clip(cr);
    if (skip_) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, floor_.surface, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, k, k);
    paint(cr, root);
    cairo_restore(cr);
}

// How many bands the stage's part of this frame is worth, and the rows it spans.
int Renderer::bandsFor(cairo_t* cr, const PixelRect& stage, int& top, int& bottom) const {
    top = stage.y, bottom = stage.y + stage.h;
    double pixels = double(stage.w) * stage.h;
    if (cull_) {
        pixels = 0;
        int t = bottom, b = top;
        for (auto& r : *cull_) {
            int x0 = std::max(r.x, stage.x), x1 = std::min(r.x + r.w, stage.x + stage.w);
            int y0 = std::max(r.y, stage.y), y1 = std::min(r.y + r.h, stage.y + stage.h);
            if (x1 <= x0 || y1 <= y0) continue;
            pixels += double(x1 - x0) * (y1 - y0);
            t = std::min(t, y0), b = std::max(b, y1);
        }
        if (b <= t) return 1;
        top = t, bottom = b;
    }
    // Bands draw straight into the target's pixels.
    if (mostBands_ < 2 || pixels < kBandedPixels || !parts::plainPixels(cr)) return 1;
    // A few bands a thread: the busy rows (a screen's middle) then spread over all of them.
    return std::clamp((bottom - top) / kBandRows, 1, 3 * mostBands_);
}

void Renderer::paintInside(cairo_t* cr, const Node& root, const PixelRect& stage, double k, double ox, double oy) {
    int top = 0, bottom = 0;
    int n = bandsFor(cr, stage, top, bottom);
    if (n > 1 && !bands_) bands_ = std::make_unique<Bands>(mostBands_ - 1);
    if (n <= 1) {
        paintRows(cr, root, stage, stage.y, stage.y + stage.h, k, ox, oy);
        return;
    }
    // Each band draws through its own picture over the same pixels, clipped to its rows: the
    // pixels come out as one context would draw them.
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    parts::Pixels px = parts::plainPixels(cr);
    bands_->run(n, [&](int i) {
        int a = top + (bottom - top) * i / n, b = top + (bottom - top) * (i + 1) / n;
        cairo_surface_t* rows = cairo_image_surface_create_for_data(px.data, px.format, px.w, px.h, px.stride);
        cairo_t* band = cairo_create(rows);
        if (cull_) {
            for (auto& r : *cull_) cairo_rectangle(band, r.x, r.y, r.w, r.h);
            cairo_clip(band);
        }
        paintRows(band, root, stage, a, b, k, ox, oy);
        cairo_destroy(band);
        cairo_surface_destroy(rows);
    });
    cairo_surface_mark_dirty(target);
}

void Renderer::paint(cairo_t* cr, const Node& root, const PaintOptions& opt) {
    Walk w;
    node(cr, root, opt, true, w);
}

void Renderer::node(cairo_t* cr, const Node& n, const PaintOptions& opt, bool isRoot, Walk& w) {
    if (w.seen >= limit_) return;  // laying the floor: nothing above its drawings
    if (!n.visible && !(isRoot && opt.showRoot)) return;
    if (n.alpha <= 0 && !(isRoot && !opt.rootTint)) return;
    // A node scaled to nothing paints nothing; handing cairo its singular matrix would stop
    // the whole context drawing.
    if ((!isRoot || opt.rootPlacement) && !paintPlacement(n).invertible()) return;
    cairo_save(cr);
    if (!isRoot || opt.rootPlacement) {
        cairo_matrix_t m = toCairo(paintPlacement(n));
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
    // Counted as the floor counts them: those below `skip_` are in it.
    bool own = n.drawing && w.seen++ >= skip_;
    if (&n == above_) w.passed = true;  // drawings from the next one on
    else if (own && (!above_ || w.passed) && pastTheStage(cr, *n.drawing))
        content(cr, n.drawing, opt.useCache);
    for (auto& c : n.children()) node(cr, *c, opt, false, w);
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
    if (own.empty) return;
    bool axisAligned = m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0;
    bool away = own.right < cx0 || own.left > cx1 || own.bottom < cy0 || own.top > cy1;
    if (!away && cull_) {  // drawing part of the target: skip what lies wholly outside it
        Rect box = Affine{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}.applyBox(own);
        away = box.empty || !meets(*cull_, box.left, box.top, box.right, box.bottom);
    }
    std::unique_lock<std::mutex> lock(shared_);
    if (away) {
        // Still shown elsewhere on the target, so its raster counts as used.
        if (useCache && d->cacheable() && axisAligned) touch(d, m);
        return;
    }
    if (!useCache || !d->cacheable() || !axisAligned) {
        d->draw(cr);
        return;
    }
    Entry* e = rasterAt(d, m);
    if (!e) return;
    // Held while they are copied: another band may let the cache's own hold go meanwhile.
    RasterPart held[kMostRasterParts];
    size_t n = 0;
    if (e->surface) held[n++] = {cairo_surface_reference(e->surface), 0, 0};
    for (auto& p : e->parts) held[n++] = {cairo_surface_reference(p.surface), p.x, p.y};
    double x = std::round(m.x0) + e->ox, y = std::round(m.y0) + e->oy;
    lock.unlock();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    for (size_t i = 0; i < n; ++i) {
        cairo_set_source_surface(cr, held[i].surface, x + held[i].x, y + held[i].y);
        cairo_paint(cr);
        cairo_surface_destroy(held[i].surface);
    }
    cairo_restore(cr);
}

using parts::keptScale;
using parts::rasterKey;

Renderer::Entry* Renderer::rasterAt(const std::shared_ptr<const Drawing>& d, const cairo_matrix_t& m) {
    double sx = keptScale(m.xx), sy = keptScale(m.yy);
    uint64_t key = rasterKey(d.get(), sx, sy);
    auto it = cache_.find(key);
    // A raster cut to the window has only what showed there: moved, it is made whole again.
    if (it != cache_.end() && it->second.keep == d && !fits(it->second, m, targetW_, targetH_))
        drop(it->second.lru);
    Entry* e = raster(d, sx, sy, key);
    if (e) place(*e, m);
    return e;
}

void Renderer::touch(const std::shared_ptr<const Drawing>& d, const cairo_matrix_t& m) {
    auto it = cache_.find(rasterKey(d.get(), keptScale(m.xx), keptScale(m.yy)));
    if (it == cache_.end() || it->second.keep != d) return;
    if (!fits(it->second, m, targetW_, targetH_)) {
        drop(it->second.lru);
        return;
    }
    order_.splice(order_.begin(), order_, it->second.lru);
    use(it->second);
    place(it->second, m);
}

Renderer::Entry* Renderer::raster(const std::shared_ptr<const Drawing>& d, double sx, double sy, uint64_t key) {
    auto it = cache_.find(key);
    if (it != cache_.end() && it->second.keep == d) {
        order_.splice(order_.begin(), order_, it->second.lru);
        use(it->second);
        return &it->second;
    }
    if (it != cache_.end()) {  // a stale key (the drawing was freed and its address reused)
        release(it->second);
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
    std::vector<RasterPart> parts = opaque ? std::vector<RasterPart>{} : hollowOut(s);
    size_t bytes = size_t(w) * h * 4;
    if (!parts.empty()) {
        cairo_surface_destroy(s);
        s = nullptr;
        bytes = 0;
        for (auto& p : parts)
            bytes += size_t(cairo_image_surface_get_width(p.surface)) * cairo_image_surface_get_height(p.surface) * 4;
    }
    order_.push_front(key);
    Entry e{s, std::move(parts), x0, y0, d, order_.begin(), bytes, paints_, paints_};
    bytes_ += e.bytes;
    auto& slot = cache_[key] = e;
    while (bytes_ > budget_ && order_.size() > 1) drop(std::prev(order_.end()));
    return cache_.count(key) ? &slot : nullptr;
}

}  // namespace eng
