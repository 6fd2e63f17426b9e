// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/draw/Text.hpp"

#include <cairo.h>

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace eng {

namespace {
FT_Library freetype() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw AssetError("FreeType could not start");
        return l;
    }();
    return lib;
}
}  // namespace

Font::Font(const std::string& family, const std::string& file, TextMeasures known)
    : family_(family), measures_(std::move(known)) {
    FT_Face f = nullptr;
    if (FT_New_Face(freetype(), file.c_str(), 0, &f) != 0) throw AssetError("font file broken: " + file);
    ftFace_ = f;
    face_ = cairo_ft_font_face_create_for_ft_face(f, 0);
    static const cairo_user_data_key_t key{};
    // cairo may outlive us with a reference to the face; let it free the FreeType face.
    cairo_font_face_set_user_data(face_, &key, f, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
}

Font::~Font() { cairo_font_face_destroy(face_); }

bool Font::hasGlyph(uint32_t cp) const { return FT_Get_Char_Index(static_cast<FT_Face>(ftFace_), cp) != 0; }

std::string Font::engine() {
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(freetype(), &major, &minor, &patch);
    return "freetype-" + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) +
           "+cairo-" + cairo_version_string();
}

const TextMetrics& Font::measure(double size, const std::string& text) const {
    // The same letters come back in many clips (a letter and its outline twin, the see-through twins).
    auto key = std::make_pair(size, text);
    auto it = measures_.find(key);
    if (it != measures_.end()) return it->second;
    // An unbounded surface: on a small one cairo leaves out the glyphs far past its edge, and a
    // long line would measure short and be cut where it is drawn.
    cairo_surface_t* s = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    cairo_t* cr = cairo_create(s);
    cairo_set_font_face(cr, face_);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t te{};
    cairo_text_extents(cr, text.c_str(), &te);
    cairo_move_to(cr, 0, 0);
    cairo_text_path(cr, text.c_str());
    TextMetrics m;
    m.advance = te.x_advance;
    cairo_path_extents(cr, &m.x1, &m.y1, &m.x2, &m.y2);  // exact for curves, and cheap
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    measuredHere_.push_back(std::to_string(size) + " " + text);
    return measures_[std::move(key)] = m;
}

TextArt::TextArt(std::string text, TextStyle style) : text_(std::move(text)), style_(std::move(style)) {
    const TextMetrics& m = style_.font->measure(style_.size, text_);
    cairo_text_extents_t te{};
    te.x_advance = m.advance;
    // With round joins and caps a stroke reaches exactly half its width past the outline.
    // The anchor follows the body alone, so a body and its ring drawn apart line up.
    double grow = style_.stroke > 0 ? style_.stroke / 2 : 0;
    double x1 = m.x1 - grow, y1 = m.y1 - grow, x2 = m.x2 + grow, y2 = m.y2 + grow;
    double ring = style_.outline > 0 ? style_.stroke / 2 + style_.gap + style_.outline : grow;
    double ox1 = m.x1 - ring, oy1 = m.y1 - ring, ox2 = m.x2 + ring, oy2 = m.y2 + ring;
    if (style_.anchor == "center") offset_ = {-(x1 + x2) / 2, -(y1 + y2) / 2};
    else if (style_.anchor == "baseline") offset_ = {-te.x_advance / 2, 0};
    else offset_ = {0, 0};
    if (x2 > x1) {
        bounds_ = Rect::of(ox1 + offset_.x, oy1 + offset_.y, ox2 + offset_.x, oy2 + offset_.y);
        if (style_.clip) {
            bounds_ = bounds_.intersection(*style_.clip);
        }
        if (style_.corner) {
            // the body's box (clipped as painted), without the ring
            Rect body = Rect::of(x1 + offset_.x, y1 + offset_.y, x2 + offset_.x, y2 + offset_.y);
            if (style_.clip) {
                const Rect& c = *style_.clip;
                body = Rect::of(std::max(body.left, c.left), std::max(body.top, c.top), std::min(body.right, c.right),
                                std::min(body.bottom, c.bottom));
            }
            corner_ = {std::floor(body.left), std::floor(body.top)};
            offset_.x -= corner_.x;
            offset_.y -= corner_.y;
            bounds_ = Affine::translate(-corner_.x, -corner_.y).applyBox(bounds_);
            if (style_.clip) style_.clip = Affine::translate(-corner_.x, -corner_.y).applyBox(*style_.clip);
        }
    }
}

void TextArt::path(cairo_t* cr) const {
    // cairo asks FreeType for the outlines at the size they land on the device, and loses the
    // font it cannot make when that size is absurd (a letter blown up past any screen); such
    // text is outlined at its own size and then placed.
    constexpr double kLargestOnDevice = 16000;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    bool huge = std::max({std::fabs(m.xx), std::fabs(m.xy), std::fabs(m.yx), std::fabs(m.yy)}) * style_.size > kLargestOnDevice;
    if (huge) cairo_identity_matrix(cr);
    cairo_set_font_face(cr, style_.font->face());
    cairo_set_font_size(cr, style_.size);
    cairo_move_to(cr, offset_.x, offset_.y);
    cairo_text_path(cr, text_.c_str());
    if (!huge) return;
    cairo_path_t* outline = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_set_matrix(cr, &m);
    cairo_append_path(cr, outline);
    cairo_path_destroy(outline);
}

namespace {
void sourceRgb(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}

// Fills the current path and, with a width, strokes it too; the path is used up.
void paintBody(cairo_t* cr, double width) {
    if (width > 0) {
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}
}  // namespace

void TextArt::draw(cairo_t* cr) const {
    if (bounds_.empty) return;
    cairo_save(cr);
    cairo_new_path(cr);
    if (style_.clip) {
        const Rect& c = *style_.clip;
        cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
        cairo_clip(cr);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (style_.body) {
        path(cr);
        sourceRgb(cr, style_.fill ? *style_.fill : style_.rgb);
        paintBody(cr, style_.stroke);
    }
    if (style_.outline > 0) {
        // The ring: the body grown by the outline's width, less the body itself.
        cairo_push_group(cr);
        path(cr);
        sourceRgb(cr, style_.rgb);
        paintBody(cr, style_.stroke + 2 * (style_.gap + style_.outline));
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        path(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        paintBody(cr, style_.stroke + 2 * style_.gap);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

}  // namespace eng
