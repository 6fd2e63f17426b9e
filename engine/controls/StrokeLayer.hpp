// SPDX-License-Identifier: GPL-3.0-or-later
// A transparent layer of finger-drawn strokes: straight opaque segments with round ends, each
// keeping the pen it was drawn with. What is already drawn is kept as a raster per drawing
// scale and only new segments are added to it, so a frame costs the same with ten segments
// or ten thousand.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Node.hpp"

namespace eng {

struct Pen {
    double thickness = 12;
    uint32_t rgb = 0x000000;  // 24-bit colour
};

struct Segment {
    Point from, to;
    Pen pen;
};

class StrokePicture;

class StrokeLayer : public Node {
public:
    // `canvas`: the part of the layer's space that can be seen (the stage), kept as a raster;
    // `pen`: what draws until another is set.
    StrokeLayer(std::string name, Rect canvas, Pen pen = {});

    void clear();
    void setPen(Pen pen) { pen_ = pen; }
    const Pen& pen() const { return pen_; }
    void penTo(Point p) { at_ = p; }  // lifts the pen and sets it down on p
    // A segment from the pen position to p with the current pen; the pen then stands on p.
    void lineTo(Point p);
    Point penPosition() const { return at_; }
    const std::vector<Segment>& segments() const;

private:
    std::shared_ptr<StrokePicture> picture_;
    Pen pen_;
    Point at_;
};

// The drawing behind a stroke layer (exposed for the renderer; use StrokeLayer to draw).
class StrokePicture : public Drawing {
public:
    explicit StrokePicture(Rect canvas) : canvas_(canvas) {}
    ~StrokePicture() override;
    StrokePicture(const StrokePicture&) = delete;
    StrokePicture& operator=(const StrokePicture&) = delete;

    void draw(cairo_t* cr) const override;
    Rect bounds() const override { return bounds_; }
    bool cacheable() const override { return false; }
    uint64_t revision() const override { return revision_; }
    std::optional<Rect> changedSince(uint64_t revision) const override;

    void add(const Segment& s);
    void clear();
    const std::vector<Segment>& segments() const { return segments_; }

private:
    // One raster of the canvas at one drawing scale, holding segments [0, baked).
    struct Raster {
        cairo_surface_t* surface = nullptr;
        double sx = 0, sy = 0;
        int ox = 0, oy = 0;  // device pixel of the raster's top-left, relative to the layer origin
        size_t baked = 0;
        uint64_t used = 0;
    };
    Raster* rasterFor(double sx, double sy) const;
    static void stroke(cairo_t* cr, const Segment& s);

    Rect canvas_;
    Rect bounds_;
    std::vector<Segment> segments_;
    uint64_t revision_ = 1;
    uint64_t clearedAt_ = 1;  // every add since a clear is one revision: segment i came at clearedAt_ + i + 1
    // The window and the hit tests draw at different scales: keep one raster for each.
    mutable Raster rasters_[2];
    mutable uint64_t clock_ = 0;
};

}  // namespace eng
