// SPDX-License-Identifier: GPL-3.0-or-later
#include "NodeRef.hpp"

#include "Main.hpp"
#include "engine/scene/Fault.hpp"

namespace vocales {

namespace {
bool onStage(eng::Node& n, eng::Node& root) {
    eng::Node* at = &n;
    while (at->parent()) at = at->parent();
    return at == &root;
}
}  // namespace

eng::Node& NodeRef::operator*() const {
    if (!m_) throw eng::LookupFault("a node reference with no name");
    uint64_t now = m_->stage.timeline().arrivals();
    auto n = node_.lock();
    // A live pointer is not enough: a node can outlive its removal from the stage while something
    // else owns it, and a new arrival may have made a fresh instance under this name.
    if (!n || arrival_ != now || !onStage(*n, m_->stage.root())) {
        n = m_->get(name_).shared_from_this();
        node_ = n;
        arrival_ = now;
    }
    return *n;
}

}  // namespace vocales
