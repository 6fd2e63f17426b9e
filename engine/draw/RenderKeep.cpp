// SPDX-License-Identifier: GPL-3.0-or-later
// What the renderer keeps of its rasters and when it lets them go: other screens', stale and
// in-between sizes, and the parts of big ones that the window does not show.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "engine/draw/Render.hpp"

namespace eng {

void Renderer::drop(std::list<uint64_t>::iterator it) {
    auto v = cache_.find(*it);
    bytes_ -= v->second.bytes;
    release(v->second);
    cache_.erase(v);
    order_.erase(it);
}

void Renderer::release(Entry& e) {
    cairo_surface_destroy(e.surface);
    for (auto& p : e.parts) cairo_surface_destroy(p.surface);
    e.surface = nullptr;
    e.parts.clear();
}

void Renderer::use(Entry& e) {
    if (e.used + 1 < paints_) e.run = paints_;
    e.used = paints_;
}

void Renderer::letGoOtherSizes(uint64_t settled) {
    std::unordered_set<const Drawing*> resting;
    for (auto& [key, e] : cache_)
        if (e.used == paints_ && e.run <= settled) resting.insert(e.keep.get());
    if (resting.empty()) return;
    for (auto it = order_.begin(); it != order_.end();) {
        auto next = std::next(it);
        const Entry& e = cache_.at(*it);
        if (e.used <= settled && resting.count(e.keep.get())) drop(it);
        it = next;
    }
}

void Renderer::letGo(uint64_t before) {
    // The order is by last use, so the stale ones are all at its end.
    while (bytes_ > keepUnseen_ && !order_.empty() && cache_.at(order_.back()).used < before)
        drop(std::prev(order_.end()));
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
        auto next = std::next(it);
        drop(it);
        it = next;
    }
}

void Renderer::place(Entry& e, const cairo_matrix_t& m) {
    int x = int(std::round(m.x0)), y = int(std::round(m.y0));
    if (e.placed && x == e.atX && y == e.atY) return;
    e.atX = x, e.atY = y;
    e.placed = true;
    e.since = paints_;
}

bool Renderer::fits(const Entry& e, const cairo_matrix_t& m, int targetW, int targetH) {
    return e.cropW == 0 || (e.atX == int(std::round(m.x0)) && e.atY == int(std::round(m.y0)) &&
                            e.cropW == targetW && e.cropH == targetH);
}

void Renderer::crop(uint64_t settled) {
    if (targetW_ <= 0 || targetH_ <= 0) return;
    for (auto& [key, e] : cache_) {
        if (e.cropW || !e.surface || !e.placed || e.used != paints_ || e.since > settled) continue;
        int w = cairo_image_surface_get_width(e.surface), h = cairo_image_surface_get_height(e.surface);
        int x = e.atX + e.ox, y = e.atY + e.oy;  // where the raster stands on the target
        int x0 = std::max(x, 0), y0 = std::max(y, 0);
        int x1 = std::min(x + w, targetW_), y1 = std::min(y + h, targetH_);
        // Not worth a copy for a sliver; nothing shown at all is left for letGo.
        if (x1 <= x0 || y1 <= y0 || (size_t(w) * h - size_t(x1 - x0) * (y1 - y0)) * 4 < (size_t(64) << 10)) continue;
        cairo_surface_t* cut = cairo_image_surface_create(cairo_image_surface_get_format(e.surface), x1 - x0, y1 - y0);
        if (cairo_surface_status(cut) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(cut);
            continue;
        }
        cairo_surface_flush(e.surface);
        cairo_surface_flush(cut);
        const unsigned char* from = cairo_image_surface_get_data(e.surface);
        unsigned char* to = cairo_image_surface_get_data(cut);
        int fs = cairo_image_surface_get_stride(e.surface), ts = cairo_image_surface_get_stride(cut);
        for (int j = y0; j < y1; ++j)
            std::memcpy(to + size_t(j - y0) * ts, from + size_t(j - y) * fs + size_t(x0 - x) * 4, size_t(x1 - x0) * 4);
        cairo_surface_mark_dirty(cut);
        cairo_surface_destroy(e.surface);
        e.surface = cut;
        e.ox += x0 - x, e.oy += y0 - y;
        bytes_ -= e.bytes;
        e.bytes = size_t(x1 - x0) * (y1 - y0) * 4;
        bytes_ += e.bytes;
        e.edgeOpaque = -1;
        e.cropW = targetW_, e.cropH = targetH_;
    }
}

}  // namespace eng
