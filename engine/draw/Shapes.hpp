// SPDX-License-Identifier: GPL-3.0-or-later
// Geometry of painted shapes: where a node's drawings really put ink, for hit tests and overlaps.
#pragma once
#include <optional>

#include "engine/scene/Geometry.hpp"
#include "engine/scene/Node.hpp"

namespace eng {

// Box of what a node paints (with its shown children), in the space `toTarget` maps its local space to.
Rect paintedBox(const Node& n, const Affine& toTarget);
inline Rect stageBox(const Node& n) { return paintedBox(n, n.stageTransform()); }
// Whether a stage point lies on a painted pixel of `n` or its shown children (n itself counts as shown).
bool paintedAt(const Node& n, Point stage);
// Topmost shown node under a stage point whose own drawing is painted there.
Node* topPaintedAt(Node& root, Point stage);
// The painted point of `n` (as if shown) nearest to the centre of its stage box.
std::optional<Point> paintedPoint(const Node& n);

}  // namespace eng
