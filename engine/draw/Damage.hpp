// SPDX-License-Identifier: GPL-3.0-or-later
// Which parts of the stage changed since the last frame, so the window draws and presents only
// those. Nodes have public fields that anything may set, so rather than asking every writer to
// report, each frame walks the tree in paint order and compares every drawing's stage box and
// look (the drawing and its revision, the whole placement, the tint and fade of it and its
// parents, a pushed-in button) with the frame before. A drawing that appeared, went, changed or
// changed places in the stacking order damages its old and its new box; a drawing that only
// grew (a stroke added) damages what it says it added.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/Geometry.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

struct Changes {
    bool all = false;         // redraw everything (the first frame, or after `reset`)
    std::vector<Rect> rects;  // stage rectangles, possibly overlapping
    bool none() const { return !all && rects.empty(); }
};

class Damage {
public:
    // Compares the tree with the one the last call saw.
    Changes update(const Node& root);
    // Forget the last frame: the next update reports everything.
    void reset() { first_ = true; }

private:
    struct Seen {
        std::shared_ptr<const Drawing> drawing;  // held, so a new drawing never takes its address
        uint64_t revision = 0;
        Affine toStage;
        uint64_t look = 0;
        bool pushed = false;
        Rect box;
        size_t order = 0;     // place in the paint order
        uint64_t frame = 0;   // the update that saw it last
    };
    void walk(const Node& n, const Affine& parent, uint64_t look, Changes& out);
    void visit(const Node& n, const Affine& t, uint64_t look, Changes& out);

    std::unordered_map<const Node*, Seen> seen_;
    uint64_t frame_ = 0;
    size_t order_ = 0;
    size_t highest_ = 0;  // highest earlier place among drawings seen so far this frame
    bool any_ = false;
    bool first_ = true;
};

// Stage rectangles to whole target pixels, for a stage drawn at scale k with offset (ox, oy)
// into a w x h target: each grown by `pad` pixels for anti-aliasing, one that reaches a stage
// edge carried on to the target's edge (the backdrop is stretched into the bars there), and
// given back as their exact union in rectangles that do not overlap. Very many pieces, or most
// of the target, come back as the whole target.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};
constexpr int kMostRects = 400;
std::vector<PixelRect> toPixels(const Changes& c, double k, double ox, double oy, int w, int h,
                                double stageW, double stageH, int pad = 2);
// The same pixels (and maybe some more) in at most `most` rectangles, for showing them: each
// shown rectangle costs the display a request of its own.
std::vector<PixelRect> coarse(const std::vector<PixelRect>& rects, size_t most = 16);

}  // namespace eng
