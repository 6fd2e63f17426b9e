// SPDX-License-Identifier: GPL-3.0-or-later
// The floor: a screen's still bottom layers (its backdrop and what lies on it that no finger
// moves) painted once into one raster, so their own rasters need not be kept each. Frames copy
// it where they would paint white, then draw the rest over it: the same pixels, from less.
#include <algorithm>

#include "engine/draw/Render.hpp"
#include "engine/draw/RenderParts.hpp"

namespace eng {

using parts::keptScale;
using parts::plainlyPlaced;
using parts::rasterKey;

Renderer::Run Renderer::runOf(const Node& root, double k, double ox, double oy) const {
    // Visits as node() paints, so the drawings counted here are the ones it counts.
    struct Walker {
        const Renderer& r;
        Run& run;
        bool open = true;
        uint64_t h = 1469598103934665603ULL;
        void visit(const Node& n, const Affine& parent) {
            if (!n.visible || n.alpha <= 0) return;
            Affine place = paintPlacement(n);
            if (!place.invertible()) return;
            Affine t = place.then(parent);
            // Tints and fades paint through a group; controls, and drawings seen moving, may
            // change at a touch.
            if (n.tint || n.alpha < 1 || n.isControl() || r.mover(&n)) open = false;
            if (n.drawing) {
                bool kept = n.drawing->cacheable() && plainlyPlaced(t);
                uint64_t key = rasterKey(n.drawing.get(), keptScale(t.a), keptScale(t.d));
                open = open && kept;
                if (open) {
                    h = hashMix(h, reinterpret_cast<uintptr_t>(&n));
                    h = hashMix(h, reinterpret_cast<uintptr_t>(n.drawing.get()));
                    for (double v : {t.a, t.b, t.c, t.d, t.e, t.f}) h = hashMix(h, bitsOf(v));
                    run.hashes.push_back(h);
                    run.keys.push_back(key);
                    run.nodes.push_back(&n);
                } else if (kept) {
                    run.above.push_back(key);
                }
            }
            for (auto& c : n.children()) visit(*c, t);
        }
    };
    Run run;
    Walker{*this, run}.visit(root, Affine{k, 0, 0, k, ox, oy});
    return run;
}

namespace {
// Drawn on this stage: under its root, and neither it nor a parent hidden or faded out.
bool shownUnder(const Node& n, const Node& root) {
    for (const Node* p = &n; p; p = p->parent()) {
        if (!p->visible || p->alpha <= 0) return false;
        if (p == &root) return true;
    }
    return false;
}
}  // namespace

void Renderer::keepFloor(const Node& root, bool atRest) {
    // Bars round the stage paint from the backdrop's own raster, which then stays anyway.
    if (lastBars_ || targetW_ <= 0 || targetH_ <= 0) {
        dropFloor();
        runHashes_.clear(), runSince_.clear();
        return;
    }
    Run run = runOf(root, lastK_, lastOx_, lastOy_);
    if (!atRest) {
        std::vector<uint64_t> since(run.hashes.size());
        for (size_t i = 0; i < since.size(); ++i)
            since[i] = i < runHashes_.size() && runHashes_[i] == run.hashes[i] ? runSince_[i] : paints_;
        runHashes_ = run.hashes;
        runSince_ = std::move(since);
    }
    if (floor_.surface) {
        size_t c = floor_.count, j = 0;
        while (j < c && j < run.hashes.size() && run.hashes[j] == floorHashes_[j]) ++j;
        bool sameTarget = floor_.w == targetW_ && floor_.h == targetH_ && floor_.k == lastK_ &&
                          floor_.ox == lastOx_ && floor_.oy == lastOy_ && floor_.format == lastFormat_;
        if (!sameTarget || j < c) {
            // A drawing of it moved, changed, turned or faded: its rasters are made again now, so
            // later floors leave it out. One hidden, or only lifted by one shown below it (a
            // screen coming, a clip's frame), is not marked.
            auto was = floorNodes_[j].lock();
            bool lifted = was && std::find(run.nodes.begin() + long(std::min(j + 1, run.nodes.size())),
                                           run.nodes.end(), was.get()) != run.nodes.end();
            if (sameTarget && was && !lifted && shownUnder(*was, root)) {
                for (auto it = movers_.begin(); it != movers_.end();)
                    it = it->second.expired() ? movers_.erase(it) : std::next(it);
                movers_[was.get()] = was;
            }
            dropFloor();
            if (!atRest) return;  // not laid again in the frame that already makes rasters
        }
    }
    size_t want = run.hashes.size();
    if (!atRest) {
        want = 0;
        while (want < runSince_.size() && paints_ - runSince_[want] >= kStale) ++want;
    }
    size_t from = floor_.surface ? floor_.count : 0;
    if (want < 2 || want <= from) return;
    // It pays when the rasters only it would show come to an eighth more than it holds (it costs
    // their making again when one of them moves); a grown one is laid again for an eighth.
    std::unordered_set<uint64_t> above(run.above.begin(), run.above.end());
    above.insert(run.keys.begin() + long(want), run.keys.end());
    std::unordered_set<uint64_t> freed;
    size_t bytes = 0;
    for (size_t i = from; i < want; ++i) {
        auto it = cache_.find(run.keys[i]);
        if (it == cache_.end() || it->second.keep != run.nodes[i]->drawing || above.count(run.keys[i])) continue;
        if (freed.insert(run.keys[i]).second) bytes += it->second.bytes;
    }
    size_t holds = size_t(targetW_) * size_t(targetH_) * 4;
    if (bytes < holds / 8 + (floor_.surface ? 0 : holds)) return;
    layFloor(root, run, want);
    if (!floor_.surface) return;
    for (uint64_t key : freed)
        if (auto it = cache_.find(key); it != cache_.end()) drop(it->second.lru);
}

void Renderer::layFloor(const Node& root, const Run& run, size_t count) {
    cairo_surface_t* s = cairo_image_surface_create(lastFormat_, targetW_, targetH_);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return;
    }
    cairo_t* cr = cairo_create(s);
    // Laid whole, whatever part of the target this frame draws.
    const std::vector<PixelRect>* cull = cull_;
    cull_ = nullptr;
    limit_ = count;
    paintInside(cr, root, {0, 0, targetW_, targetH_}, lastK_, lastOx_, lastOy_);
    limit_ = SIZE_MAX;
    cull_ = cull;
    cairo_destroy(cr);
    cairo_surface_flush(s);
    dropFloor();
    floor_ = {s, count, targetW_, targetH_, lastK_, lastOx_, lastOy_, lastFormat_};
    floorHashes_.assign(run.hashes.begin(), run.hashes.begin() + long(count));
    floorNodes_.clear();
    for (size_t i = 0; i < count; ++i) floorNodes_.push_back(run.nodes[i]->weak_from_this());
    bytes_ += size_t(targetW_) * size_t(targetH_) * 4;
}

void Renderer::dropFloor() {
    if (!floor_.surface) return;
    cairo_surface_destroy(floor_.surface);
    bytes_ -= size_t(floor_.w) * size_t(floor_.h) * 4;
    floor_ = {};
    floorHashes_.clear();
    floorNodes_.clear();
}

}  // namespace eng
