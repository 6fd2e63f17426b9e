// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the colour of a clip's own art under the pointer, as a colour picker does: the clip is
// drawn alone on a white canvas of its displayed size, without its own placement or tint, with
// its local origin on the canvas's top-left pixel.
#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Node.hpp"

namespace eng {

// The 24-bit colour of `clip`'s canvas at the stage point; 0 outside the canvas.
uint32_t sampleColour(const Node& clip, Point stage);
// Lower-case hexadecimal without leading zeros: black is "0", pure green "ff00".
std::string colourText(uint32_t rgb);
// The colour a text of that form names (0 for anything unreadable).
uint32_t colourValue(const std::string& text);

}  // namespace eng
