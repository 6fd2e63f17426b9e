// SPDX-License-Identifier: GPL-3.0-or-later
// How a screen holds a node of its layout: by the name it declares. The node is looked up on
// the first use after each arrival on a screen (the layout makes a screen's instances afresh
// when it is entered) and kept while it stays on the stage; a name the screen shown lacks is a
// LookupFault.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace eng {
class Node;
}

namespace vocales {

class Main;

class NodeRef {
public:
    NodeRef() = default;
    NodeRef(Main& m, std::string name) : m_(&m), name_(std::move(name)) {}
    eng::Node& operator*() const;
    eng::Node* operator->() const { return &**this; }
    const std::string& name() const { return name_; }

private:
    Main* m_ = nullptr;
    std::string name_;
    mutable std::weak_ptr<eng::Node> node_;
    mutable uint64_t arrival_ = 0;
};

}  // namespace vocales
