// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/draw/Svg.hpp"

#include "engine/draw/SvgFile.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
std::string layerId(const std::string& id) { return id.empty() ? std::string() : "#" + id; }
}  // namespace

SvgDocument::SvgDocument(const std::string& path) : path_(path) {
    std::string why;
    triedParse_ = true;
    handle_ = parseSvgFile(path, why);
    if (!handle_) throw AssetError((why == "missing" ? "art file missing: " + path : "art file broken: " + path + " (" + why + ")"));
    gboolean hasW = false, hasH = false, hasVb = false;
    RsvgLength w{}, h{};
    RsvgRectangle vb{};
    rsvg_handle_get_intrinsic_dimensions(handle_, &hasW, &w, &hasH, &h, &hasVb, &vb);
    if (hasVb) {
        m_.vx = vb.x; m_.vy = vb.y; m_.vw = vb.width; m_.vh = vb.height;
    } else {
        gdouble pw = 0, ph = 0;
        rsvg_handle_get_intrinsic_size_in_pixels(handle_, &pw, &ph);
        m_.vw = pw; m_.vh = ph;
    }
    if (!(m_.vw > 0 && m_.vh > 0)) {
        g_object_unref(handle_);
        handle_ = nullptr;
        throw AssetError("art file has no size: " + path);
    }
}

SvgDocument::SvgDocument(const std::string& path, SvgMeasures known) : path_(path), m_(std::move(known)) {}

SvgDocument::~SvgDocument() {
    if (handle_) g_object_unref(handle_);
}

void SvgDocument::letGo() const {
    if (handle_) g_object_unref(handle_);
    handle_ = nullptr;
    triedParse_ = false;
}

RsvgHandle* SvgDocument::handle() const {
    if (!triedParse_) {
        // The bytes were checked against the box file when loading, so this parse is the one
        // that succeeded when they were measured; if the file has since gone, nothing draws.
        triedParse_ = true;
        std::string why;
        handle_ = parseSvgFile(path_, why);
    }
    return handle_;
}

bool SvgDocument::hasElement(const std::string& id) const {
    if (id.empty() || m_.boxes.count(id)) return true;
    RsvgHandle* h = handle();
    return h && rsvg_handle_has_sub(h, layerId(id).c_str());
}

Rect SvgDocument::inkBox(const std::string& id) const {
    auto known = m_.boxes.find(id);
    if (known != m_.boxes.end()) return known->second;
    RsvgHandle* h = handle();
    if (!h) return {};
    RsvgRectangle vp{m_.vx, m_.vy, m_.vw, m_.vh}, ink{}, logical{};
    GError* err = nullptr;
    std::string lid = layerId(id);
    // Only boxes librsvg gave are kept: a kept box also says the element is there.
    if (!rsvg_handle_get_geometry_for_layer(h, id.empty() ? nullptr : lid.c_str(), &vp, &ink, &logical, &err)) {
        if (err) g_error_free(err);
        return {};
    }
    Rect& box = m_.boxes[id];
    if (ink.width > 0 && ink.height > 0) box = Rect::of(ink.x, ink.y, ink.x + ink.width, ink.y + ink.height);
    // librsvg counts the origin into the box of a path with no width or no height (a straight
    // upright or level line), so such a box reaches (0,0) however far off the drawing is, and
    // its raster would be mostly empty. A box with an edge on an axis is checked against what
    // the element really paints.
    if (!box.empty && (box.left == 0 || box.top == 0 || box.right == 0 || box.bottom == 0)) box = painted(id, box);
    return box;
}

Rect SvgDocument::painted(const std::string& id, const Rect& box) const {
    // A few pixels per unit, so an edge found is good to a fraction of a unit.
    double s = std::min(4.0, std::sqrt(16e6 / std::max(1.0, box.width() * box.height())));
    int pw = int(std::ceil(box.width() * s)) + 2, ph = int(std::ceil(box.height() * s)) + 2;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_A8, pw, ph);
    cairo_t* cr = cairo_create(surf);
    cairo_translate(cr, 1, 1);
    cairo_scale(cr, s, s);
    cairo_translate(cr, -box.left, -box.top);
    render(cr, id);
    cairo_destroy(cr);
    cairo_surface_flush(surf);
    int x0 = pw, y0 = ph, x1 = -1, y1 = -1;
    const unsigned char* data = cairo_image_surface_get_data(surf);
    int stride = cairo_image_surface_get_stride(surf);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x)
            if (data[y * stride + x]) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
    cairo_surface_destroy(surf);
    if (x1 < 0) return box;  // nothing painted (or it could not be): keep librsvg's
    // A pixel of room on every side, so no edge of the shading is lost; each side moves in only
    // when a whole unit of it is empty, so a box that was right stays exactly as it was.
    Rect seen = Rect::of(box.left + (x0 - 2) / s, box.top + (y0 - 2) / s, box.left + x1 / s, box.top + y1 / s);
    Rect out = box;
    if (seen.left > box.left + 1) out.left = seen.left;
    if (seen.top > box.top + 1) out.top = seen.top;
    if (seen.right < box.right - 1) out.right = seen.right;
    if (seen.bottom < box.bottom - 1) out.bottom = seen.bottom;
    return out;
}

void SvgDocument::render(cairo_t* cr, const std::string& id) const {
    RsvgHandle* h = handle();
    if (!h) return;
    RsvgRectangle vp{m_.vx, m_.vy, m_.vw, m_.vh};
    GError* err = nullptr;
    std::string lid = layerId(id);
    if (!rsvg_handle_render_layer(h, cr, id.empty() ? nullptr : lid.c_str(), &vp, &err) && err)
        g_error_free(err);
}

SvgArt::SvgArt(std::shared_ptr<const SvgDocument> doc, std::string id, Point origin)
    : doc_(std::move(doc)), id_(std::move(id)), origin_(origin) {
    Rect ink = doc_->inkBox(id_);
    bounds_ = Affine::translate(-origin_.x, -origin_.y).applyBox(ink);
}

void SvgArt::draw(cairo_t* cr) const {
    cairo_save(cr);
    cairo_translate(cr, -origin_.x, -origin_.y);
    doc_->render(cr, id_);
    cairo_restore(cr);
}

}  // namespace eng
