// SPDX-License-Identifier: GPL-3.0-or-later
// What a display node paints: SVG artwork, a line of text in one of the game's fonts,
// or any custom picture. Drawings paint in the node's local coordinates.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Geometry.hpp"

typedef struct _RsvgHandle RsvgHandle;

namespace eng {

// Thrown while loading art or layout: the message names the file.
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Drawing {
public:
    virtual ~Drawing() = default;
    virtual void draw(cairo_t* cr) const = 0;
    virtual Rect bounds() const = 0;
    // Cacheable drawings never change, so a raster of them can be kept per scale.
    virtual bool cacheable() const { return true; }
    // Changes whenever what the drawing paints changes (for drawings that are not cacheable).
    virtual uint64_t revision() const { return 0; }
    // What was added since `revision` (local coordinates), for a drawing that only grows; none
    // when anything may have changed.
    virtual std::optional<Rect> changedSince(uint64_t) const { return std::nullopt; }
};

// What loading needs of an SVG file without parsing it: its viewBox and the ink boxes of
// elements that are known to be there.
struct SvgMeasures {
    double vx = 0, vy = 0, vw = 0, vh = 0;
    std::map<std::string, Rect> boxes;  // "" is the whole document
};

// One SVG file. Made from its measures, it is parsed only when first drawn or asked about
// an element it has not measured.
class SvgDocument {
public:
    explicit SvgDocument(const std::string& path);  // parses now; throws AssetError
    SvgDocument(const std::string& path, SvgMeasures known);
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    const std::string& path() const { return path_; }
    bool hasElement(const std::string& id) const;
    // Ink box of one element (empty id: the whole document), in document units.
    Rect inkBox(const std::string& id) const;
    void render(cairo_t* cr, const std::string& id) const;
    // The viewBox and every box measured so far.
    const SvgMeasures& measures() const { return m_; }
    bool parsed() const { return handle_ != nullptr; }

private:
    RsvgHandle* handle() const;
    // `box` (librsvg's) with any side moved in to what the element really paints.
    Rect painted(const std::string& id, const Rect& box) const;
    std::string path_;
    mutable RsvgHandle* handle_ = nullptr;
    mutable bool triedParse_ = false;
    mutable SvgMeasures m_;  // asking librsvg for a box costs a render, so each is kept
};

// An element of an SVG document; local (0,0) sits on the document point `origin`.
class SvgArt : public Drawing {
public:
    SvgArt(std::shared_ptr<const SvgDocument> doc, std::string id, Point origin);
    void draw(cairo_t* cr) const override;
    Rect bounds() const override { return bounds_; }
    const SvgDocument& document() const { return *doc_; }
    const std::string& id() const { return id_; }

private:
    std::shared_ptr<const SvgDocument> doc_;
    std::string id_;
    Point origin_;
    Rect bounds_;
};

// A font face loaded from a named family.
class Font {
public:
    Font(const std::string& family, const std::string& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    cairo_font_face_t* face() const { return face_; }
    const std::string& family() const { return family_; }
    bool hasGlyph(uint32_t codepoint) const;

private:
    std::string family_;
    void* ftFace_ = nullptr;
    cairo_font_face_t* face_ = nullptr;
};

struct TextStyle {
    std::shared_ptr<const Font> font;
    double size = 48;
    uint32_t rgb = 0x2B2B3A;
    double stroke = 0;  // outline drawn in the body's colour, to give thin strokes weight
    // "center": ink box centred on the origin; "baseline": advance centred, baseline on the origin;
    // "left": origin at the left end of the baseline.
    std::string anchor = "center";
    // The body (letters plus `stroke`) is painted in `fill`, or in `rgb` if unset; `body` false
    // paints none of it. `outline` > 0 adds a ring of that width round the body, in `rgb`, so a
    // white body with its ring drawn apart gives a letter to colour in and its dark edge.
    std::optional<uint32_t> fill;
    bool body = true;
    double outline = 0;
    // Room left between the body and its ring, so a touch on the ring never lands on the body.
    double gap = 0;
    // Only this part of the letters is painted (local coordinates, after anchoring), so one
    // glyph can be drawn in pieces that still line up: the stem and the dot of an i.
    std::optional<Rect> clip;
    // The registration point moves to the top-left of the (clipped) body: colour sampling reads
    // a part from there. `corner()` says how far, so a layout can keep the letter where it was.
    bool corner = false;
};

class TextArt : public Drawing {
public:
    TextArt(std::string text, TextStyle style);
    void draw(cairo_t* cr) const override;
    Rect bounds() const override { return bounds_; }
    bool cacheable() const override { return true; }
    const std::string& text() const { return text_; }
    const TextStyle& style() const { return style_; }
    Point corner() const { return corner_; }

private:
    void path(cairo_t* cr) const;
    std::string text_;
    TextStyle style_;
    Point offset_;
    Point corner_;
    Rect bounds_;
};

// Loads each SVG file and font once.
class ArtLibrary {
public:
    // Reads the box file "ink-boxes" of `artDir` when there is one and it is wanted.
    explicit ArtLibrary(std::string artDir, bool useBoxFile = true);
    const std::string& dir() const { return dir_; }
    std::shared_ptr<const SvgDocument> svg(const std::string& relPath);
    // The element `id` of file `relPath`; origin as given, or the element's top-left if boxOrigin.
    std::shared_ptr<const SvgArt> art(const std::string& relPath, const std::string& id, Point origin,
                                      bool boxOrigin);
    std::shared_ptr<const Font> font(const std::string& family);
    // Makes these files ready and measures these elements of each. A file whose bytes are the
    // ones the box file measured is taken from it unparsed; the rest are parsed and measured
    // on several threads at once. A file that cannot be read is left for `svg` to report.
    void preload(const std::map<std::string, std::vector<std::string>>& idsByFile);
    // Files that had to be parsed and measured because the box file did not have them.
    const std::vector<std::string>& measuredHere() const { return measuredHere_; }
    // A box file for every document loaded so far, in the form the constructor reads.
    std::string boxFile() const;

    static constexpr const char* BoxFileName = "ink-boxes";

private:
    // The file unparsed, when its bytes are the ones the box file measured.
    std::shared_ptr<const SvgDocument> fromBoxFile(const std::string& relPath);
    struct Known {
        uint64_t hash;
        SvgMeasures measures;
    };
    std::string dir_;
    std::map<std::string, Known> known_;
    std::map<std::string, uint64_t> hashes_;
    std::vector<std::string> measuredHere_;
    std::map<std::string, std::shared_ptr<const SvgDocument>> docs_;
    std::map<std::string, std::shared_ptr<const Font>> fonts_;
};

}  // namespace eng
