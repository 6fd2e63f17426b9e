// SPDX-License-Identifier: GPL-3.0-or-later
// Setting the words a node shows. The same words in the same style are one drawing, made once,
// so the renderer keeps one raster for them however often they come back.
#pragma once
#include <memory>
#include <string>

#include "engine/draw/Text.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

// The node's text becomes `words`, and its drawing those words in `style`.
const TextArt& showWords(Node& n, const std::string& words, const TextStyle& style);
// The same in the style the node's text drawing already has; a node that shows no text drawing
// only keeps the words.
void showWords(Node& n, const std::string& words);

}  // namespace eng
