// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the display tree with cairo. Rasters of unchanging artwork are kept per scale, so
// a frame is mostly copies; `signature` tells whether anything visible changed at all, and
// Damage which parts did.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/draw/Bands.hpp"
#include "engine/draw/Damage.hpp"
#include "engine/draw/Hollow.hpp"
#include "engine/draw/Shapes.hpp"
#include "engine/draw/Svg.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

struct PaintOptions {
    bool showRoot = false;       // draw the root even if it is hidden
    bool rootPlacement = true;   // apply the root's own position, scale and rotation
    bool rootTint = true;        // apply the root's own tint
    bool useCache = true;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws `root` with the context's current transform.
    void paint(cairo_t* cr, const Node& root, const PaintOptions& opt = {});
    // The whole stage into a target of w x h pixels: scaled to fit with the aspect kept, centred.
    // Beyond the stage the backdrop (the topmost opaque drawing that covers the whole stage) is
    // carried on by its edge colours, so bars on a screen of another shape show the screen's own
    // sky or floor; `margin` fills them where there is no backdrop. With `dirty`, only those
    // target rectangles are drawn again and the rest of the target keeps what it holds.
    void paintStage(cairo_t* cr, const Node& root, int w, int h, double stageW, double stageH,
                    uint32_t margin = 0x000000, const std::vector<PixelRect>* dirty = nullptr);
    // At most this many threads paint a big frame's rows side by side (1: the caller alone).
    void setBands(int most);
    size_t cachedBytes() const { return bytes_; }
    void clearCache();
    // The screen is at rest: its still bottom layers are laid as one floor, rasters the last
    // frame did not stand for (hidden drawings, the in-between sizes of an animation, other
    // screens) are let go, bar a little, and those reaching past the window keep only what it
    // shows. Says whether it let any go.
    bool rest(const Node& root) {
        size_t had = bytes_;
        keepFloor(root, true);
        letGo(paints_);
        crop(paints_);
        return bytes_ < had;
    }
    // A frame that drew nothing, the screen playing on unseen (a clip between changes, a voice
    // speaking): a second of them and the bottom layers are as still as at rest, and laid as
    // its floor. Says whether that let rasters go.
    bool idle(const Node& root) {
        if (++idle_ != kSettle) return false;
        size_t had = bytes_;
        keepFloor(root, true);
        return bytes_ < had;
    }
    // Whether the stage's bottom layers are painted from one floor raster now (for tests).
    size_t floorDrawings() const { return floor_.surface ? floor_.count : 0; }

private:
    struct Entry {
        cairo_surface_t* surface = nullptr;  // none when the raster is kept as parts
        std::vector<RasterPart> parts;
        int ox = 0, oy = 0;
        std::shared_ptr<const Drawing> keep;
        std::list<uint64_t>::iterator lru;
        size_t bytes = 0;
        uint64_t used = 0;  // the paint that last drew it
        uint64_t run = 0;   // ...and the first of the paints since that all drew it
        // Whether the raster's edge pixels along one stage rectangle are all opaque (cached).
        int edgeKey[4] = {0, 0, 0, 0};
        int edgeOpaque = -1;
        // Where on the target it was last drawn, and since which paint it has stood there.
        int atX = 0, atY = 0;
        bool placed = false;
        uint64_t since = 0;
        // Cut to what a target of this size shows from there (0: whole).
        int cropW = 0, cropH = 0;
    };
    // A walk of the tree in paint order, counting the drawings it meets.
    struct Walk {
        bool passed = false;
        size_t seen = 0;
    };
    void node(cairo_t* cr, const Node& n, const PaintOptions& opt, bool isRoot, Walk& w);
    // The stage's own pixels between rows `top` and `bottom`, in bands where there are many.
    void paintInside(cairo_t* cr, const Node& root, const PixelRect& stage, double k, double ox, double oy);
    void paintRows(cairo_t* cr, const Node& root, const PixelRect& stage, int top, int bottom, double k,
                   double ox, double oy);
    int bandsFor(cairo_t* cr, const PixelRect& stage, int& top, int& bottom) const;
    void content(cairo_t* cr, const std::shared_ptr<const Drawing>& d, bool useCache);
    Entry* raster(const std::shared_ptr<const Drawing>& d, double sx, double sy, uint64_t key);
    Entry* rasterAt(const std::shared_ptr<const Drawing>& d, const cairo_matrix_t& m);
    void touch(const std::shared_ptr<const Drawing>& d, const cairo_matrix_t& m);  // marks it used
    struct Edge {
        cairo_surface_t* surface = nullptr;
        int x = 0, y = 0;  // where the raster stands on the target
    };
    // The topmost drawing of the backdrop's picture above it that paints the whole of one side
    // (0 left, 1 right, 2 top, 3 bottom) of `inner`, opaque.
    std::optional<Edge> coverOf(const Node& root, const Node* backdrop, int side, const PixelRect& inner, double k,
                                double ox, double oy);
    bool bleed(cairo_t* cr, const Node& root, double k, double ox, double oy, double stageW, double stageH,
               int w, int h);
    static bool opaqueAlong(Entry& e, const int key[4]);
    void carryEdges(cairo_t* cr, const Node& root, const Node* backdrop, const Entry& e, int rx, int ry,
                    const int key[4], const PixelRect& inner, double k, double ox, double oy, int w, int h);
    void paintRound(cairo_t* cr, const Node& root, const Node* backdrop, const PixelRect& stage,
                    const PixelRect& inner, double k, double ox, double oy, int w, int h);
    void trim(const Node& root);
    void place(Entry& e, const cairo_matrix_t& m);
    static bool fits(const Entry& e, const cairo_matrix_t& m, int targetW, int targetH);
    // Cuts the rasters shown in the last paint, and standing still since paint `settled`, to
    // the part of them the target shows.
    void crop(uint64_t settled);
    void use(Entry& e);  // drawn in this paint
    // A drawing shown at one size since paint `settled` has come to rest there: its other
    // sizes (an entrance's in-between ones) unused since then are let go. Those of a loop of
    // under a second stay, so the loop never draws its artwork again.
    void letGoOtherSizes(uint64_t settled);
    // Lets go, least recently used first, of rasters last used before paint `before`.
    void letGo(uint64_t before);
    void drop(std::list<uint64_t>::iterator it);
    static void release(Entry& e);

    // The floor: the drawings at the bottom of the stage that stand still and that no finger
    // moves (the backdrop, the tray, a board), painted once into one raster the size of the
    // target. Their own rasters are let go, and the frames copy it where they painted white.
    struct Floor {
        cairo_surface_t* surface = nullptr;
        size_t count = 0;  // it holds the first `count` drawings in paint order
        int w = 0, h = 0;
        double k = 0, ox = 0, oy = 0;
        cairo_format_t format = CAIRO_FORMAT_RGB24;
    };
    // The drawings from the bottom of the stage up to the first that may change under a finger
    // or cannot be kept as a raster, with a running hash of how each stands; and the rasters
    // that the drawings above them use.
    struct Run {
        std::vector<uint64_t> hashes, keys;
        std::vector<const Node*> nodes;
        std::vector<uint64_t> above;  // looked up only when a floor may be laid
    };
    Run runOf(const Node& root, double k, double ox, double oy) const;
    // Drops a floor its drawings no longer match, and lays a new one where the still run has
    // grown enough to pay: at rest, the whole run; while playing, what has stood still for a
    // few seconds of frames (a part of a moving thing may stop a while and go on).
    void keepFloor(const Node& root, bool atRest);
    void layFloor(const Node& root, const Run& run, size_t count);
    void dropFloor();
    Floor floor_;
    std::vector<uint64_t> runHashes_, runSince_;  // of the last paint, and since which paint each stood
    std::vector<uint64_t> floorHashes_;  // how the drawings it holds stood
    // Held weakly: a node freed and another made at its address is not the same node.
    std::vector<std::weak_ptr<const Node>> floorNodes_;
    // Drawings seen to change while a floor held them: later floors stop below them, so the
    // screen does not make their rasters again each time.
    std::unordered_map<const Node*, std::weak_ptr<const Node>> movers_;
    bool mover(const Node* n) const {
        auto it = movers_.find(n);
        return it != movers_.end() && it->second.lock().get() == n;
    }
    uint64_t idle_ = 0;  // frames in a row that drew nothing
    double lastK_ = 0, lastOx_ = 0, lastOy_ = 0;
    bool lastBars_ = true;
    cairo_format_t lastFormat_ = CAIRO_FORMAT_RGB24;
    // While painting: drawings before `skip_` come from the floor; while laying the floor,
    // those from `limit_` on are left out.
    size_t skip_ = 0, limit_ = SIZE_MAX;

    std::map<uint64_t, Entry> cache_;
    std::list<uint64_t> order_;  // most recently used first
    size_t bytes_ = 0;
    size_t budget_ = size_t(192) << 20;
    // Rasters of drawings no longer on the stage are let go above this much.
    size_t keepUnseen_ = size_t(2) << 20;
    // ...and so are those no frame has used for this many paints (a few seconds of animation).
    static constexpr uint64_t kStale = 96;
    // A raster standing still a second (or at rest) is cut to the target: backdrops reach past
    // the stage for the bars of a window of another shape, and mostly stand still.
    static constexpr uint64_t kSettle = 24;
    int targetW_ = 0, targetH_ = 0;  // of the last paintStage
    uint64_t paints_ = 0;
    // Bands paint at once: the cache, and drawing any artwork (librsvg and FreeType are not
    // to be used from two threads at a time), are taken one at a time.
    std::mutex shared_;
    int mostBands_;
    std::unique_ptr<Bands> bands_;
    const std::vector<PixelRect>* cull_ = nullptr;  // while painting part of a target
    // While drawing round the stage: only drawings above this one (and only of that file).
    const Node* above_ = nullptr;
    const SvgDocument* onlyOf_ = nullptr;
    // ...or, besides those, drawings that lie partly on the stage (in target pixels).
    Rect straddle_;
    bool pastTheStage(cairo_t* cr, const Drawing& d) const;
};

// A node's placement as drawn: its own, with a pushed-in button shrunk in place.
Affine paintPlacement(const Node& n);

// A number that changes whenever anything that would be drawn changes.
uint64_t signature(const Node& root);

}  // namespace eng
