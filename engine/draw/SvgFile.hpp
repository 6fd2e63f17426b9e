// SPDX-License-Identifier: GPL-3.0-or-later
// An SVG file read for librsvg with bounds: a file that is not a plain file of sane size, or
// whose entities or elements would make its parse grow past what any drawing needs, is refused
// before librsvg sees it.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>

typedef struct _RsvgHandle RsvgHandle;

namespace eng {

constexpr size_t kSvgExpandLimit = size_t(16) << 20;  // the text once its entities are expanded
constexpr size_t kSvgElementLimit = 100000;

// Why these bytes are refused, or nothing when they may be parsed.
std::optional<std::string> svgRefusal(const std::string& bytes);

// The parsed file (relative references resolve from `path`), or null with `why`.
RsvgHandle* parseSvgFile(const std::string& path, std::string& why);

// The root element's viewBox (x, y, width, height), when it has one that reads.
std::optional<std::array<double, 4>> rootViewBox(const std::string& bytes);

}  // namespace eng
