// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scene/Names.hpp"

#include <functional>
#include <sstream>
#include <vector>

namespace eng {

namespace {

// No match gives a null node with `ambiguous` false, several give a null node with it true, so the
// caller can tell a missing name from a repeated one.
Found unique(const std::vector<Node*>& matches) {
    if (matches.size() > 1) return {nullptr, true};
    return {matches.empty() ? nullptr : matches[0], false};
}

Found anywhere(Node& root, const std::string& name, Match how) {
    if (how == Match::First) return {root.findDeep(name), false};
    std::vector<Node*> found;
    std::function<void(Node&)> walk = [&](Node& n) {
        for (auto& c : n.children()) {
            if (c->name == name) found.push_back(c.get());
            walk(*c);
        }
    };
    walk(root);
    return unique(found);
}

Found childNamed(Node& n, const std::string& part, Match how) {
    if (how == Match::First) return {n.child(part), false};
    std::vector<Node*> found;
    for (auto& c : n.children())
        if (c->name == part) found.push_back(c.get());
    return unique(found);
}

}  // namespace

Found findByName(Node& root, const std::string& name, Match how) {
    if (name.find('.') == std::string::npos) return name.empty() ? Found{} : anywhere(root, name, how);
    std::stringstream ss(name);
    std::string part;
    Node* n = &root;
    bool first = true;
    // A trailing dot adds no step, so "a." reads as the single part "a".
    while (std::getline(ss, part, '.')) {
        Found next = childNamed(*n, part, how);
        // Under `Match::First` just the first part may be found deeper: for "a.b", `a` may lie at
        // any depth when the root has no child `a`, but `b` must then be a direct child of that
        // `a`.
        if (!next.node && !next.ambiguous && first && how == Match::First) next.node = n->findDeep(part);
        if (!next.node) return next;
        n = next.node;
        first = false;
    }
    return {n == &root ? nullptr : n, false};
}

}  // namespace eng
