// SPDX-License-Identifier: GPL-3.0-or-later
#include "StrokeLayer.hpp"

#include <cmath>

namespace eng {

// Records strokes as line segments and paints them through cached rasters. The layer holds the pen
// and its position and hands each segment to the picture, which it shares with the node as its
// drawing. Adding only stores the segment, widens the bounds and raises the revision; pixels are
// made in draw, where rasterFor finds or creates the raster for the current scale and strokes just
// the segments it lacks. Clearing drops segments and rasters together.
StrokeLayer::StrokeLayer(std::string n, Rect canvas, Pen pen)
    : Node(std::move(n)), picture_(std::make_shared<StrokePicture>(canvas)), pen_(pen) {
    drawing = picture_;
}

void StrokeLayer::clear() { picture_->clear(); }

void StrokeLayer::lineTo(Point p) {
    // The segment starts at the old position, so at_ moves only afterwards. A line to the point
    // where the pen stands leaves a dot, thanks to the round caps.
    picture_->add({at_, p, pen_});
    at_ = p;
}

const std::vector<Segment>& StrokeLayer::segments() const { return picture_->segments(); }

StrokePicture::~StrokePicture() {
    for (auto& r : rasters_)
        if (r.surface) cairo_surface_destroy(r.surface);
}

void StrokePicture::add(const Segment& s) {
    segments_.push_back(s);
    double h = s.pen.thickness / 2;
    bounds_.join(Rect::of(std::min(s.from.x, s.to.x) - h, std::min(s.from.y, s.to.y) - h,
                          std::max(s.from.x, s.to.x) + h, std::max(s.from.y, s.to.y) + h));
    ++revision_;
}

void StrokePicture::clear() {
    segments_.clear();
    bounds_ = {};
    for (auto& r : rasters_) {
        if (r.surface) cairo_surface_destroy(r.surface);
        // This also sets baked to 0; an old count would skip that many new segments.
        r = {};
    }
    clearedAt_ = ++revision_;
}

std::optional<Rect> StrokePicture::changedSince(uint64_t revision) const {
    if (revision < clearedAt_ || revision > revision_) return std::nullopt;  // cleared since
    Rect out;
    // The distance from clearedAt_ is the number of segments already there at that revision. With
    // clearedAt_ 1 and three adds the revision is 4: asked about 3, the loop starts at index 2 and
    // covers the third segment alone; asked about 4, it returns an empty box, not nullopt.
    for (size_t i = size_t(revision - clearedAt_); i < segments_.size(); ++i) {
        const Segment& s = segments_[i];
        double h = s.pen.thickness / 2 + 1;
        out.join(Rect::of(std::min(s.from.x, s.to.x) - h, std::min(s.from.y, s.to.y) - h,
                          std::max(s.from.x, s.to.x) + h, std::max(s.from.y, s.to.y) + h));
    }
    return out;
}

void StrokePicture::stroke(cairo_t* cr, const Segment& s) {
    // Each segment on its own with round caps: consecutive segments then meet in round joins,
    // and a raster built one segment at a time matches one drawn all at once.
    cairo_set_source_rgb(cr, ((s.pen.rgb >> 16) & 255) / 255.0, ((s.pen.rgb >> 8) & 255) / 255.0,
                         (s.pen.rgb & 255) / 255.0);
    cairo_set_line_width(cr, s.pen.thickness);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, s.from.x, s.from.y);
    cairo_line_to(cr, s.to.x, s.to.y);
    cairo_stroke(cr);
}

StrokePicture::Raster* StrokePicture::rasterFor(double sx, double sy) const {
    ++clock_;
    Raster* pick = nullptr;
    for (auto& r : rasters_)
        if (r.surface && r.sx == sx && r.sy == sy) pick = &r;
    if (!pick) {
        // Takes a slot without a surface, or else the one used longest ago. It is emptied before
        // the size checks, so even a refused scale costs an old raster.
        pick = &rasters_[0];
        for (auto& r : rasters_)
            if (!r.surface || r.used < pick->used) pick = &r;
        if (pick->surface) cairo_surface_destroy(pick->surface);
        *pick = {};
        if (canvas_.empty) return nullptr;
        int x0 = int(std::floor(canvas_.left * sx)), y0 = int(std::floor(canvas_.top * sy));
        int w = int(std::ceil(canvas_.right * sx)) - x0, h = int(std::ceil(canvas_.bottom * sy)) - y0;
        // Multiplied as double because the int product could overflow. 10000 by 7000 is 7e7 pixels
        // and is refused; draw then strokes the vectors.
        if (w <= 0 || h <= 0 || double(w) * h > 6e7) return nullptr;
        pick->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (cairo_surface_status(pick->surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(pick->surface);
            *pick = {};
            return nullptr;
        }
        pick->sx = sx;
        pick->sy = sy;
        pick->ox = x0;
        pick->oy = y0;
    }
    pick->used = clock_;
    if (pick->baked < segments_.size()) {
        cairo_t* rc = cairo_create(pick->surface);
        // Translating before scaling keeps ox and oy in device pixels: x lands on x * sx - ox.
        cairo_translate(rc, -pick->ox, -pick->oy);
        cairo_scale(rc, sx, sy);
        for (size_t i = pick->baked; i < segments_.size(); ++i) stroke(rc, segments_[i]);
        cairo_destroy(rc);
        pick->baked = segments_.size();
    }
    return pick;
}

void StrokePicture::draw(cairo_t* cr) const {
    if (segments_.empty()) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    bool axisAligned = m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0;
    Raster* r = nullptr;
    // Rounding to 1/256 lets nearly equal scales share a raster: 1.3 and 1.301 both become
    // 333/256.
    if (axisAligned) r = rasterFor(std::round(m.xx * 256) / 256, std::round(m.yy * 256) / 256);
    if (!r) {  // turned or mirrored: draw the vectors
        cairo_save(cr);
        for (auto& s : segments_) stroke(cr, s);
        cairo_restore(cr);
        return;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // Whole-pixel offsets under the identity matrix copy the raster pixel for pixel, without the
    // blur of resampling.
    double dx = std::round(m.x0), dy = std::round(m.y0);
    // Copy only the part that holds strokes.
    double l = std::max(bounds_.left, canvas_.left), t = std::max(bounds_.top, canvas_.top);
    double rt = std::min(bounds_.right, canvas_.right), b = std::min(bounds_.bottom, canvas_.bottom);
    if (rt > l && b > t) {
        double x0 = std::floor(l * r->sx) + dx, y0 = std::floor(t * r->sy) + dy;
        double x1 = std::ceil(rt * r->sx) + dx, y1 = std::ceil(b * r->sy) + dy;
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        cairo_set_source_surface(cr, r->surface, dx + r->ox, dy + r->oy);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace eng
