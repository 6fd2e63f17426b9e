// Drawing the display tree with cairo. Rasters of unchanging artwork are kept per scale, so
// a frame is mostly copies; `signature` tells whether anything visible changed at all.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>

#include "Node.hpp"

namespace eng {

struct PaintOptions {
    bool showRoot = false;       // draw the root even if it is hidden
    bool rootPlacement = true;   // apply the root's own position, scale and rotation
    bool rootTint = true;        // apply the root's own tint
    bool useCache = true;
};

class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws `root` with the context's current transform.
    void paint(cairo_t* cr, const Node& root, const PaintOptions& opt = {});
    // The whole stage into a target of w x h pixels: scaled to fit with the aspect kept, centred,
    // the margins filled with `margin`.
    void paintStage(cairo_t* cr, const Node& root, int w, int h, double stageW, double stageH,
                    uint32_t margin = 0x000000);
    size_t cachedBytes() const { return bytes_; }
    void clearCache();

private:
    struct Entry {
        cairo_surface_t* surface = nullptr;
        int ox = 0, oy = 0;
        std::shared_ptr<const Drawing> keep;
        std::list<uint64_t>::iterator lru;
        size_t bytes = 0;
    };
    void node(cairo_t* cr, const Node& n, const PaintOptions& opt, bool isRoot);
    void content(cairo_t* cr, const std::shared_ptr<const Drawing>& d, bool useCache);
    Entry* raster(const std::shared_ptr<const Drawing>& d, double sx, double sy, uint64_t key);

    std::map<uint64_t, Entry> cache_;
    std::list<uint64_t> order_;  // most recently used first
    size_t bytes_ = 0;
    size_t budget_ = size_t(192) << 20;
};

// A number that changes whenever anything that would be drawn changes.
uint64_t signature(const Node& root);

// Geometry of painted shapes.
// Box of what a node paints (with its shown children), in the space `toTarget` maps its local space to.
Rect paintedBox(const Node& n, const Affine& toTarget);
inline Rect stageBox(const Node& n) { return paintedBox(n, n.stageTransform()); }
// Whether a stage point lies on a painted pixel of `n` or its shown children (n itself counts as shown).
bool paintedAt(const Node& n, Point stage);
// Topmost shown node under a stage point whose own drawing is painted there.
Node* topPaintedAt(Node& root, Point stage);
// The painted point of `n` (as if shown) nearest to the centre of its stage box.
std::optional<Point> paintedPoint(const Node& n);

}  // namespace eng
