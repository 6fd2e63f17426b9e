// SPDX-License-Identifier: GPL-3.0-or-later
#include "Damage.hpp"

#include <algorithm>
#include <cmath>

#include "engine/draw/Hash.hpp"
#include "engine/draw/Render.hpp"

namespace eng {

Changes Damage::update(const Node& root) {
    Changes out;
    ++frame_;
    order_ = 0;
    highest_ = 0;
    any_ = false;
    // The root paints in stage space as it is, like the renderer draws it.
    walk(root, Affine{}, 0, out);
    for (auto it = seen_.begin(); it != seen_.end();) {
        if (it->second.frame != frame_) {
            out.rects.push_back(it->second.box);
            it = seen_.erase(it);
        } else {
            ++it;
        }
    }
    if (first_) {
        first_ = false;
        out.all = true;
        out.rects.clear();
    }
    return out;
}

// Mirrors what the renderer skips and how it places and groups a node.
void Damage::walk(const Node& n, const Affine& parent, uint64_t look, Changes& out) {
    if (!n.visible || n.alpha <= 0) return;
    Affine place = paintPlacement(n);
    if (!place.invertible()) return;
    Affine t = place.then(parent);
    if (n.tint || n.alpha < 1) look = hashMix(hashMix(hashMix(look, 0x7f), n.tint ? *n.tint + 1 : 0), bitsOf(n.alpha));
    if (n.drawing) visit(n, t, look, out);
    for (auto& c : n.children()) walk(*c, t, look, out);
}

void Damage::visit(const Node& n, const Affine& t, uint64_t look, Changes& out) {
    const auto& d = n.drawing;
    Rect box = t.applyBox(d->bounds());
    if (box.empty) return;
    size_t order = order_++;
    auto [it, fresh] = seen_.try_emplace(&n);
    Seen& s = it->second;
    if (fresh) {
        out.rects.push_back(box);
    } else {
        bool moved = s.order < highest_;  // drawn below something that was drawn above it
        highest_ = std::max(highest_, s.order);
        bool placed = s.drawing == d && s.toStage == t && s.look == look;
        if (placed && s.revision == d->revision() && !moved) {
            // unchanged
        } else if (placed && !moved) {
            if (auto grown = d->changedSince(s.revision)) out.rects.push_back(t.applyBox(*grown));
            else out.rects.insert(out.rects.end(), {s.box, box});
        } else {
            out.rects.insert(out.rects.end(), {s.box, box});
        }
    }
    s.drawing = d;
    s.revision = d->revision();
    s.toStage = t;
    s.look = look;
    s.box = box;
    s.order = order;
    s.frame = frame_;
}

std::vector<PixelRect> toPixels(const Changes& c, double k, double ox, double oy, int w, int h,
                                double stageW, double stageH, int pad) {
    std::vector<PixelRect> out;
    if (w <= 0 || h <= 0) return out;
    if (c.all) return {{0, 0, w, h}};
    struct Box {
        int l, t, r, b;
    };
    std::vector<Box> boxes;
    for (const Rect& r : c.rects) {
        if (r.empty) continue;
        // A box that reaches an edge of the stage also changes what is stretched beyond it.
        const double eps = 1e-6;
        double l = r.left <= eps ? -1e9 : ox + r.left * k;
        double t = r.top <= eps ? -1e9 : oy + r.top * k;
        double rt = r.right >= stageW - eps ? 1e9 : ox + r.right * k;
        double b = r.bottom >= stageH - eps ? 1e9 : oy + r.bottom * k;
        Box x{int(std::max(0.0, std::floor(l) - pad)), int(std::max(0.0, std::floor(t) - pad)),
              int(std::min(double(w), std::ceil(rt) + pad)), int(std::min(double(h), std::ceil(b) + pad))};
        if (x.r > x.l && x.b > x.t) boxes.push_back(x);
    }
    // Merge overlapping boxes until none overlap.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                Box &a = boxes[i], &o = boxes[j];
                if (a.l < o.r && o.l < a.r && a.t < o.b && o.t < a.b) {
                    a = {std::min(a.l, o.l), std::min(a.t, o.t), std::max(a.r, o.r), std::max(a.b, o.b)};
                    boxes.erase(boxes.begin() + long(j));
                    merged = true;
                    break;
                }
            }
    }
    double area = 0;
    for (auto& x : boxes) area += double(x.r - x.l) * (x.b - x.t);
    if (boxes.size() > 32 || area > 0.6 * w * h) return {{0, 0, w, h}};
    for (auto& x : boxes) out.push_back({x.l, x.t, x.r - x.l, x.b - x.t});
    return out;
}

}  // namespace eng
