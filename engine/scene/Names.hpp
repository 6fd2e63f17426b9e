// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a node by the name the game or a script gives it: NAME (anywhere under the root) or
// A.B.C (a path of children).
#pragma once
#include <string>

#include "engine/scene/Node.hpp"

namespace eng {

enum class Match {
    // The first node depth first; a path starts at a child of the root, or deeper when no
    // child has that name.
    First,
    // The only node of that name under the root; every step of a path the only child of its
    // name, from the root's children.
    Unique,
};

struct Found {
    Node* node = nullptr;    // null when none (or, for Unique, more than one) matches
    bool ambiguous = false;  // Unique: more than one matched
};

Found findByName(Node& root, const std::string& name, Match how);

}  // namespace eng
