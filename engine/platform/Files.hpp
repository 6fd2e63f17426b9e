// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the game's own files (art, layouts, ink boxes, sounds): only regular files of a
// bounded size, so a FIFO, a device or an endless file in the assets folder never hangs or
// floods the start; it counts as a file that cannot be read.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace eng {

// Far past anything the game ships (its largest drawing is 73 KB, its tune 1.1 MB).
constexpr size_t kArtFileLimit = size_t(8) << 20;     // an SVG drawing, a layout
constexpr size_t kBoxFileLimit = size_t(8) << 20;     // the ink boxes
constexpr size_t kSoundFileLimit = size_t(16) << 20;  // a sound or the music

// The whole file, or nothing with `why` saying what was wrong ("missing", "not a regular
// file", "larger than 8 MiB", "unreadable").
std::optional<std::string> readBounded(const std::string& path, size_t limit, std::string* why = nullptr);

// A descriptor open for reading (blocking), or -1 with `why`, under the same rules.
int openBounded(const std::string& path, size_t limit, std::string* why = nullptr);

// A path named by the art that stays inside its folder: relative, with no ".." part.
bool staysInside(const std::string& relPath);

}  // namespace eng
