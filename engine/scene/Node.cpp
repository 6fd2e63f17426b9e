// SPDX-License-Identifier: GPL-3.0-or-later
#include "Node.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/Fault.hpp"

namespace eng {

Node::Node(std::string n) : name(std::move(n)) {}

// A child kept alive elsewhere (a drawing layer) must not point at a parent that is gone.
Node::~Node() {
    for (auto& c : children_) c->parent_ = nullptr;
}

Node& Node::add(std::shared_ptr<Node> child) { return addAt(std::move(child), children_.size()); }

Node& Node::addAt(std::shared_ptr<Node> child, size_t index) {
    if (child->parent_) child->parent_->remove(*child);
    child->parent_ = this;
    // Clamped after the removal above, which shortens this list when the child was already here:
    // re-adding one of three children passes 3, but two are left, so it goes in at 2, the end.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + long(index), child);
    return *child;
}

std::shared_ptr<Node> Node::remove(Node& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    // Holds the child through the erase, which may drop its last other owner.
    auto keep = *it;
    children_.erase(it);
    keep->parent_ = nullptr;
    return keep;
}

void Node::removeAll() {
    for (auto& c : children_) c->parent_ = nullptr;
    children_.clear();
}

void Node::raise(Node& child) {
    auto keep = remove(child);
    if (keep) add(keep);
}

Node* Node::child(const std::string& n) const {
    for (auto& c : children_)
        if (c->name == n) return c.get();
    return nullptr;
}

Node* Node::findDeep(const std::string& n) {
    for (auto& c : children_) {
        if (c->name == n) return c.get();
        if (Node* d = c->findDeep(n)) return d;
    }
    return nullptr;
}

std::string Node::path() const {
    // The root's name is left out: a child `a` of the root gives "a", and its child `b` gives
    // "a.b".
    if (!parent_ || !parent_->parent_) return name;
    return parent_->path() + "." + name;
}

Affine Node::stageTransform() const {
    Affine t = localTransform();
    for (Node* p = parent_; p; p = p->parent_) t = t.then(p->localTransform());
    return t;
}

bool Node::shown() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible) return false;
    return true;
}

void Node::gotoAndStop(int f) {
    playing_ = false;
    showFrame(f);
}

void Node::gotoAndPlay(int f) {
    // Set before the frame is shown, so that a stop on that frame, or a step that calls stop(),
    // has the last word.
    playing_ = frames() > 1;
    showFrame(f);
}

void Node::advance() {
    if (!playing_) return;
    showFrame(frame_ >= frames() ? 1 : frame_ + 1);
}

void Node::addStep(int f, const std::string& n, Step step) {
    auto& list = steps_[f];
    for (auto& s : list)
        if (s.first == n) return;
    list.emplace_back(n, std::move(step));
}

void Node::showFrame(int f) {
    frame_ = std::clamp(f, 1, frames());
    applyTracks(frame_);
    // This holds for gotoAndPlay too: the clip rests on a listed frame until something plays it
    // again.
    if (clipClass_ && std::find(clipClass_->stops.begin(), clipClass_->stops.end(), frame_) != clipClass_->stops.end())
        playing_ = false;
    auto it = steps_.find(frame_);
    if (it == steps_.end()) return;
    auto self = shared_from_this();  // a step may take this clip off the stage
    // A copy, because a step may add another to this same frame; the new one waits until the frame
    // is next shown.
    auto list = it->second;
    int shownFrame = frame_;
    for (auto& s : list) {
        runHandler(s.first, s.second, *this);
        // A step that goes to another frame runs that frame's steps in full before control comes
        // back here.
        if (frame_ != shownFrame) break;  // the step moved the clip on; the rest belongs to that frame
    }
}

void Node::applyTracks(int f) {
    if (!clipClass_) return;
    for (auto& tr : clipClass_->tracks) {
        Node* c = child(tr.child);
        if (!c) continue;
        // Keys must be in rising frame order, as the scan ends at the first one past `f` that sets
        // `v`. Keys that don't set `v` are skipped, and before the first that does, the child
        // keeps what it has. With x = 0 at frame 1 and x = 100 at frame 11, frame 6 gives t = 5 /
        // 10 = 0.5, which an even ease turns into x = 50. The divisor can't be zero, since
        // `before` is at or before `f` and `after` is past it.
        auto value = [&](Key::Value v) -> std::optional<double> {
            const Key* before = nullptr;
            const Key* after = nullptr;
            for (auto& k : tr.keys) {
                if (!k.has(v)) continue;
                if (k.frame <= f) before = &k;
                else { after = &k; break; }
            }
            if (!before) return std::nullopt;
            if (!after || before->ease == Ease::Hold) return (*before)[v];
            double t = double(f - before->frame) / double(after->frame - before->frame);
            double e = ease(before->ease, t);
            return (*before)[v] + ((*after)[v] - (*before)[v]) * e;
        };
        if (auto v = value(Key::X)) c->x = *v;
        if (auto v = value(Key::Y)) c->y = *v;
        if (auto v = value(Key::ScaleX)) c->scaleX = *v;
        if (auto v = value(Key::ScaleY)) c->scaleY = *v;
        if (auto v = value(Key::Rotation)) c->rotation = *v;
        if (auto v = value(Key::Alpha)) c->alpha = *v;
        const Key* vis = nullptr;
        // Visibility is not blended: the last key up to `f` that sets it holds until another does.
        for (auto& k : tr.keys)
            if (k.visible && k.frame <= f) vis = &k;
        if (vis) c->visible = *vis->visible;
    }
}

bool Node::bind(Action a, const std::string& n, Handler h) { return handlers_[int(a)].add(n, std::move(h)); }

void Node::unbind(Action a, const std::string& n) { handlers_[int(a)].remove(n); }

bool Node::isControl() const {
    return button || !handlers_[0].empty() || !handlers_[1].empty() || !handlers_[2].empty();
}

void Node::fire(Action a, const Pointer& p) {
    auto self = shared_from_this();  // a handler may take this node off the stage
    handlers_[int(a)].fire(p);
}

}  // namespace eng
