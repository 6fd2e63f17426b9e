// SPDX-License-Identifier: GPL-3.0-or-later
// The box file: the viewBox and element ink boxes of each SVG file, keyed by a hash of the
// file's bytes. Measuring a box makes librsvg walk the whole document, which is most of what
// loading the art costs, so the boxes are measured once, when the art is made. The texts the
// layout sets are measured then too, for each font file (by its hash) and FreeType and cairo.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/draw/Svg.hpp"
#include "engine/draw/Text.hpp"

namespace eng {

struct BoxFileEntry {
    uint64_t hash = 0;
    SvgMeasures measures;
};
using BoxFile = std::map<std::string, BoxFileEntry>;  // by path relative to the art folder

struct FontBoxEntry {
    uint64_t hash = 0;   // of the font file's bytes
    std::string engine;  // Font::engine() of the measuring
    TextMeasures measures;
};
using FontBoxes = std::map<std::string, FontBoxEntry>;  // by family

// A hash of a file's bytes, or nothing when it cannot be read (see readBounded).
std::optional<uint64_t> fileHash(const std::string& path);
uint64_t bytesHash(const std::string& bytes);

struct BoxFileText {
    BoxFile drawings;
    FontBoxes fonts;
};
// Lines it cannot make sense of are skipped, with the entry they belong to: a box file that is
// damaged only costs the time to measure again. A text that cannot be what the font measures (a
// number not finite, a box upside down or far larger than the text could be) is such a line.
BoxFileText readBoxFile(const std::string& text);
std::string writeBoxFile(const BoxFile& entries, const FontBoxes& fonts = {});

// Whether measures from the box file fit the drawing whose root viewBox is `viewBox`: the same
// viewBox, and every box inside it grown by its own size on each side (ink reaches a little
// past the edge; a damaged box lands far off). Measures that do not fit are measured again.
bool boxesFit(const SvgMeasures& m, const std::optional<std::array<double, 4>>& viewBox);

}  // namespace eng
