// SPDX-License-Identifier: GPL-3.0-or-later
// The box file: the viewBox and element ink boxes of each SVG file, keyed by a hash of the
// file's bytes. Measuring a box makes librsvg walk the whole document, which is most of what
// loading the art costs, so the boxes are measured once, when the art is made.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Art.hpp"

namespace eng {

struct BoxFileEntry {
    uint64_t hash = 0;
    SvgMeasures measures;
};
using BoxFile = std::map<std::string, BoxFileEntry>;  // by path relative to the art folder

// A hash of a file's bytes, or nothing when it cannot be read.
std::optional<uint64_t> fileHash(const std::string& path);

// Lines it cannot make sense of are skipped, with the entry they belong to: a box file that is
// damaged only costs the time to measure again.
BoxFile parseBoxFile(const std::string& text);
std::string writeBoxFile(const BoxFile& entries);

}  // namespace eng
