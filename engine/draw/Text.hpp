// SPDX-License-Identifier: GPL-3.0-or-later
// A line of text in one of the game's fonts.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw/AssetError.hpp"
#include "engine/draw/Drawing.hpp"

typedef struct _cairo_font_face cairo_font_face_t;

namespace eng {

// What a line of text measures in one face and size: its advance and the box of its outlines.
struct TextMetrics {
    double advance = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
using TextMeasures = std::map<std::pair<double, std::string>, TextMetrics>;  // by size and text

// A font face loaded from a named family.
class Font {
public:
    // `known`: measures taken before of this very file, by the same FreeType and cairo.
    Font(const std::string& family, const std::string& file, TextMeasures known = {});
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    cairo_font_face_t* face() const { return face_; }
    const std::string& family() const { return family_; }
    bool hasGlyph(uint32_t codepoint) const;

    // Measuring glyph outlines (hinted, so with the font's own programs run) was most of what
    // loading the layout cost: each size and text is measured once, or known from the box file.
    const TextMetrics& measure(double size, const std::string& text) const;
    const TextMeasures& measures() const { return measures_; }
    // The texts measured here rather than known ("SIZE TEXT").
    const std::vector<std::string>& measuredHere() const { return measuredHere_; }
    // The FreeType and cairo the measures depend on, as one word.
    static std::string engine();

private:
    std::string family_;
    void* ftFace_ = nullptr;
    cairo_font_face_t* face_ = nullptr;
    mutable TextMeasures measures_;
    mutable std::vector<std::string> measuredHere_;
};

struct TextStyle {
    std::shared_ptr<const Font> font;
    double size = 48;
    uint32_t rgb = 0x000000;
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

}  // namespace eng
