// SPDX-License-Identifier: GPL-3.0-or-later
// SVG artwork: a file parsed when first needed, and the elements of it that nodes show.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/draw/AssetError.hpp"
#include "engine/draw/Drawing.hpp"

typedef struct _RsvgHandle RsvgHandle;

namespace eng {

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
    // The parse is let go (a screen left behind): the next drawing, or question about an
    // element not yet measured, parses the file again.
    void letGo() const;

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

}  // namespace eng
