// SPDX-License-Identifier: GPL-3.0-or-later
#include "Art.hpp"

#include "engine/draw/ArtBoxes.hpp"
#include "engine/platform/Files.hpp"
#include "engine/draw/SvgFile.hpp"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <thread>
#include <map>
#include <tuple>
#include <mutex>

namespace eng {

namespace {
std::string layerId(const std::string& id) { return id.empty() ? std::string() : "#" + id; }

FT_Library freetype() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw AssetError("FreeType could not start");
        return l;
    }();
    return lib;
}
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

Font::Font(const std::string& family, const std::string& file) : family_(family) {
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

namespace {
// What a line of text measures in one face and size: its advance and the box of its outlines.
struct TextMetrics {
    double advance = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

const TextMetrics& measure(const Font& font, double size, const std::string& text) {
    // The same letters come back in many clips (a letter and its outline twin, the see-through
    // twins), and measuring glyph outlines is most of what loading the layout costs.
    static std::map<std::tuple<const Font*, double, std::string>, TextMetrics> cache;
    auto key = std::make_tuple(&font, size, text);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // An unbounded surface: on a small one cairo leaves out the glyphs far past its edge, and a
    // long line would measure short and be cut where it is drawn.
    cairo_surface_t* s = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    cairo_t* cr = cairo_create(s);
    cairo_set_font_face(cr, font.face());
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
    return cache[key] = m;
}
}  // namespace

TextArt::TextArt(std::string text, TextStyle style) : text_(std::move(text)), style_(std::move(style)) {
    const TextMetrics& m = measure(*style_.font, style_.size, text_);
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
            const Rect& c = *style_.clip;
            Rect b = Rect::of(std::max(bounds_.left, c.left), std::max(bounds_.top, c.top),
                              std::min(bounds_.right, c.right), std::min(bounds_.bottom, c.bottom));
            bounds_ = b.left < b.right && b.top < b.bottom ? b : Rect{};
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

ArtLibrary::ArtLibrary(std::string artDir, bool useBoxFile) : dir_(std::move(artDir)) {
    if (!useBoxFile) return;
    auto text = readBounded(dir_ + "/" + BoxFileName, kBoxFileLimit);
    if (!text) return;  // every file is measured as it loads
    for (auto& [path, e] : parseBoxFile(*text)) known_[path] = {e.hash, std::move(e.measures)};
}

std::shared_ptr<const SvgDocument> ArtLibrary::fromBoxFile(const std::string& relPath) {
    std::string path = dir_ + "/" + relPath;
    auto bytes = readBounded(path, kArtFileLimit);
    if (!bytes) return nullptr;
    uint64_t hash = bytesHash(*bytes);
    hashes_[relPath] = hash;
    auto k = known_.find(relPath);
    if (k == known_.end() || k->second.hash != hash || !boxesFit(k->second.measures, rootViewBox(*bytes)))
        return nullptr;
    return std::make_shared<const SvgDocument>(path, k->second.measures);
}

std::shared_ptr<const SvgDocument> ArtLibrary::svg(const std::string& relPath) {
    if (!staysInside(relPath)) throw AssetError("art file outside the art folder: " + relPath);
    auto it = docs_.find(relPath);
    if (it != docs_.end()) return it->second;
    auto doc = fromBoxFile(relPath);
    if (!doc) {
        doc = std::make_shared<const SvgDocument>(dir_ + "/" + relPath);
        measuredHere_.push_back(relPath);
    }
    docs_[relPath] = doc;
    return doc;
}

void ArtLibrary::preload(const std::map<std::string, std::vector<std::string>>& idsByFile) {
    std::vector<std::pair<std::string, const std::vector<std::string>*>> jobs;
    for (auto& [file, ids] : idsByFile) {
        if (docs_.count(file) || !staysInside(file)) continue;
        if (auto doc = fromBoxFile(file)) docs_[file] = doc;
        else jobs.emplace_back(file, &ids);
    }
    std::vector<std::shared_ptr<const SvgDocument>> done(jobs.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            try {
                auto doc = std::make_shared<const SvgDocument>(dir_ + "/" + jobs[i].first);
                for (auto& id : *jobs[i].second)
                    if (doc->hasElement(id)) doc->inkBox(id);
                done[i] = doc;
            } catch (const AssetError&) {
                // reported with its layout line when the layout asks for it
            }
        }
    };
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < n && t < jobs.size(); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    for (size_t i = 0; i < jobs.size(); ++i)
        if (done[i]) {
            docs_[jobs[i].first] = done[i];
            measuredHere_.push_back(jobs[i].first);
        }
}

std::string ArtLibrary::boxFile() const {
    BoxFile out;
    for (auto& [path, doc] : docs_) {
        auto h = hashes_.find(path);
        if (h != hashes_.end()) out[path] = {h->second, doc->measures()};
    }
    return writeBoxFile(out);
}

std::shared_ptr<const SvgArt> ArtLibrary::art(const std::string& relPath, const std::string& id, Point origin,
                                               bool boxOrigin) {
    auto doc = svg(relPath);
    if (!doc->hasElement(id)) throw AssetError("art file " + doc->path() + " has no element \"" + id + "\"");
    if (boxOrigin) {
        Rect ink = doc->inkBox(id);
        origin = ink.empty ? Point{0, 0} : Point{std::floor(ink.left), std::floor(ink.top)};
    }
    return std::make_shared<const SvgArt>(doc, id, origin);
}

std::shared_ptr<const Font> ArtLibrary::font(const std::string& family) {
    auto it = fonts_.find(family);
    if (it != fonts_.end()) return it->second;
    static std::once_flag fcInit;
    std::call_once(fcInit, [] { FcInit(); });
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    std::string file, found;
    if (match) {
        FcChar8* s = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &s) == FcResultMatch) file = reinterpret_cast<char*>(s);
        if (FcPatternGetString(match, FC_FAMILY, 0, &s) == FcResultMatch) found = reinterpret_cast<char*>(s);
        FcPatternDestroy(match);
    }
    if (file.empty() || strcasecmp(found.c_str(), family.c_str()) != 0)
        throw AssetError("font \"" + family + "\" is not installed");
    auto f = std::make_shared<const Font>(family, file);
    fonts_[family] = f;
    return f;
}

}  // namespace eng
