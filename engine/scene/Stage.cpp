// SPDX-License-Identifier: GPL-3.0-or-later
#include "Stage.hpp"

#include <algorithm>

#include "engine/draw/Shapes.hpp"

namespace eng {

// ---- Timeline ----

Timeline::Timeline(Stage& stage, std::vector<Scene> scenes) : stage_(stage), scenes_(std::move(scenes)) {}

void Timeline::setStep(int absFrame, std::string screenName, SetUp step) {
    // A frame has one step at most; setting it again replaces the name and the step.
    steps_[absFrame] = {std::move(screenName), std::move(step)};
}

int Timeline::totalFrames() const {
    int n = 0;
    // A scene that starts at 5 with length 3 ends at 5 + 3 - 1 = 7.
    for (auto& s : scenes_) n = std::max(n, s.first + s.length - 1);
    return n;
}

int Timeline::sceneNumber() const {
    // Searched from the back, so scenes must be listed by rising first frame. Before the first
    // arrival the frame is 0, which counts as scene 1.
    for (size_t i = scenes_.size(); i-- > 0;)
        if (frame_ >= scenes_[i].first) return int(i) + 1;
    return 1;
}

int Timeline::sceneFrame() const { return frame_ - scenes_[size_t(sceneNumber() - 1)].first + 1; }

// In a scene that starts at 10, frame 3 is 10 + 3 - 1 = 12. A scene name that isn't found leaves
// the number as an absolute frame.
int Timeline::toAbsolute(int frame, const std::string& scene) const {
    if (scene.empty()) return scenes_[size_t(sceneNumber() - 1)].first + frame - 1;
    for (auto& s : scenes_)
        if (s.name == scene) return s.first + frame - 1;
    return frame;
}

void Timeline::gotoAndStop(int frame, const std::string& scene) {
    playing_ = false;
    arrive(toAbsolute(frame, scene));
}

void Timeline::gotoAndPlay(int frame, const std::string& scene) {
    playing_ = true;
    arrive(toAbsolute(frame, scene));
}

void Timeline::advance() {
    if (!playing_) return;
    int next = frame_ + 1 > totalFrames() ? 1 : frame_ + 1;
    // Wrapping is a full arrival: a playing timeline of one frame runs that frame's step again on
    // every tick.
    arrive(next);
}

void Timeline::arrive(int abs) {
    abs = std::clamp(abs, 1, std::max(1, totalFrames()));
    // The instances must be in place before the step runs, as it may look for them, and `frame_`
    // must be set before the trace line, which reads the scene number and frame from it.
    updateSpans(abs);
    frame_ = abs;
    auto it = steps_.find(abs);
    if (it == steps_.end()) return;
    ++arrivals_;
    stage_.trace().line("goto " + it->second.first + " " + std::to_string(sceneNumber()) + ":" +
                        std::to_string(sceneFrame()));
    // Copied, so that a step which sets a new step on its own frame doesn't destroy the function
    // being run.
    auto [name, step] = it->second;
    runHandler(name, step);
}

void Timeline::updateSpans(int abs) {
    Node& root = stage_.root();
    const auto& spans = stage_.layout().spans();
    // Leave spans first, so a screen's instances never meet the next screen's.
    for (auto& sp : spans) {
        bool in = abs >= sp.first && abs <= sp.last;
        // Spans are known by their address, so the layout's list must stay where it is while this
        // timeline lives.
        auto it = live_.find(&sp);
        if (it != live_.end() && !in) {
            // An instance that is gone or already off the tree is skipped; one moved under another
            // parent is removed from there.
            for (auto& w : it->second)
                if (auto n = w.lock(); n && n->parent()) n->parent()->remove(*n);
            live_.erase(it);
        }
    }
    for (size_t i = 0; i < spans.size(); ++i) {
        const Span& sp = spans[i];
        bool in = abs >= sp.first && abs <= sp.last;
        // A span that covers both the old frame and the new keeps its instances, with whatever the
        // game has done to them.
        if (!in || live_.count(&sp)) continue;
        // Insert below the instances of every later span, to keep the layout's stacking order.
        size_t at = root.children().size();
        for (size_t k = 0; k < root.children().size(); ++k) {
            Node* c = root.children()[k].get();
            bool later = false;
            for (size_t j = i + 1; j < spans.size() && !later; ++j) {
                auto lv = live_.find(&spans[j]);
                if (lv == live_.end()) continue;
                for (auto& w : lv->second)
                    if (w.lock().get() == c) { later = true; break; }
            }
            // With spans A, B and C, and the root holding [a, c], entering B finds c at 1 and
            // inserts there, giving [a, b, c].
            if (later) { at = k; break; }
        }
        auto& list = live_[&sp];
        for (auto& spec : sp.children) {
            auto n = stage_.layout().make(spec, stage_.ticks());
            list.push_back(n);
            root.addAt(n, at++);
        }
    }
}

// ---- Stage ----

Stage::Stage(Layout& layout, Trace& trace, double width, double height)
    : layout_(layout), trace_(trace), width_(width), height_(height), root_(std::make_shared<Node>("")) {
    timeline_ = std::make_unique<Timeline>(*this, std::vector<Timeline::Scene>{{"", 1, 1}});
}

void Stage::setTimeline(std::vector<Timeline::Scene> scenes) {
    timeline_ = std::make_unique<Timeline>(*this, std::move(scenes));
}

namespace {
struct Playing {
    std::weak_ptr<Node> node;
    int frame;
};
void collectPlaying(Node& n, uint64_t tick, std::vector<Playing>& out) {
    if (n.playing() && n.born < tick) out.push_back({n.weak_from_this(), n.frame()});
    for (auto& c : n.children()) collectPlaying(*c, tick, out);
}
void easePressed(Node& n) {
    if (n.pressedTicks > 0) --n.pressedTicks;
    for (auto& c : n.children()) easePressed(*c);
}
// Being alive is not enough: a node taken off the stage may have another owner, and its topmost
// parent is then not the root.
bool attached(const Node& n, const Node& root) {
    const Node* p = &n;
    while (p->parent()) p = p->parent();
    return p == &root;
}
// Children are tried from the top down and before the node itself, which lies beneath them. A
// hidden child rules out everything under it, and the root is never returned, as it has no parent.
Node* controlIn(Node& n, const Affine& toStage, Point p) {
    for (auto it = n.children().rbegin(); it != n.children().rend(); ++it) {
        Node& c = **it;
        if (!c.visible) continue;
        if (Node* r = controlIn(c, c.localTransform().then(toStage), p)) return r;
    }
    if (n.parent() && n.isControl() && paintedAt(n, p)) return &n;
    return nullptr;
}
}  // namespace

void Stage::tick() {
    ++ticks_;
    trace_.setTick(ticks_);
    easePressed(*root_);
    // The clips that play this tick are those playing as it begins; one that a set-up step
    // sends to another frame on the way shows that frame now and moves on next tick.
    std::vector<Playing> clips;
    collectPlaying(*root_, ticks_, clips);
    timeline_->advance();
    for (auto& c : clips) {
        auto n = c.node.lock();
        // Checked again at each clip's turn, since the timeline's step or an earlier clip's may
        // have stopped, moved or removed it.
        if (n && n->playing() && n->frame() == c.frame && attached(*n, *root_)) n->advance();
    }
    ticks_handlers_.fire();
}

namespace {
// Hidden clips count too, because a tick advances them like the others.
bool restful(const Node& n) {
    if (n.playing() || n.pressedTicks > 0) return false;
    for (auto& c : n.children())
        if (!restful(*c)) return false;
    return true;
}
}  // namespace

bool Stage::still() const {
    return !down_ && !timeline_->playing() && ticks_handlers_.empty() && restful(*root_);
}

// The caller must have found the stage still; nothing here checks it or runs a handler.
void Stage::passStill(uint64_t n) {
    if (n == 0) return;
    ticks_ += n;
    trace_.setTick(ticks_);
}

Node* Stage::controlAt(Point p) { return controlIn(*root_, root_->localTransform(), p); }

void Stage::press(Point p) {
    pointer_ = p;
    down_ = true;
    Node* target = controlAt(p);
    pressed_.reset();
    Pointer ev{p};
    Handlers<const Pointer&>::Tickets before[3];
    // Taken before the control's handler runs. If that handler unbinds a name and binds it again,
    // the new binding has a new ticket and gets nothing from this touch.
    for (int s = 0; s < 3; ++s) before[s] = surface_[s].tickets();
    if (target) {
        pressed_ = target->weak_from_this();
        // Each tick takes one off, so this is 1 after the next tick and 0 after the second.
        if (target->button) target->pressedTicks = 2;
        target->fire(Action::Press, ev);
    }
    for (int s = 0; s < 3; ++s) touch_[s] = surface_[s].stillBound(before[s]);
    fireSurface(Surface::Press, ev, true);
}

void Stage::move(Point p) {
    pointer_ = p;
    // Done first, so the move handlers find the dragged node at its new place.
    dragTo(p);
    fireSurface(Surface::Move, Pointer{p}, down_);
}

void Stage::release(Point p) {
    if (p != pointer_) dragTo(p);  // the finger lifts where it last was: bring the dragged object along
    pointer_ = p;
    // Remembered because `down_` is cleared before any handler runs, while the surface handlers
    // must still be limited to this touch.
    bool ofTouch = down_;
    down_ = false;
    Pointer ev{p};
    Node* target = controlAt(p);
    // The release handler may take the node off the stage, so it is held until the tap is decided.
    std::shared_ptr<Node> keep = target ? target->shared_from_this() : nullptr;
    if (target) target->fire(Action::Release, ev);
    fireSurface(Surface::Release, ev, ofTouch);
    for (auto& t : touch_) t.clear();
    auto pressed = pressed_.lock();
    pressed_.reset();
    // Pressing one control and lifting on another taps neither, nor does a control removed by a
    // release handler. The drag ends afterwards, so tap handlers can still ask what was dragged.
    if (keep && pressed == keep && attached(*keep, *root_)) keep->fire(Action::Tap, ev);
    stopDrag();
}

void Stage::fireSurface(Surface s, const Pointer& p, bool ofTouch) {
    if (ofTouch) surface_[int(s)].fireOnly(touch_[int(s)], p);
    else surface_[int(s)].fire(p);
}

bool Stage::bindSurface(Surface s, const std::string& name, SurfaceHandler h) {
    return surface_[int(s)].add(name, std::move(h));
}

void Stage::unbindSurface(Surface s, const std::string& name) { surface_[int(s)].remove(name); }

bool Stage::addTick(const std::string& name, TickHandler h) { return ticks_handlers_.add(name, std::move(h)); }

void Stage::removeTick(const std::string& name) { ticks_handlers_.remove(name); }

bool Stage::hasTick(const std::string& name) const { return ticks_handlers_.has(name); }

void Stage::startDrag(Node& n) {
    drag_ = n.weak_from_this();
    // The offset is kept in the parent's space, as x and y are. Under a parent scaled by 2, a node
    // at x = 10 grabbed at stage x = 30 has local 15 and offset 5; moving the pointer to 50 gives
    // 25 - 5 = 20.
    Point local = n.parent() ? n.parent()->stageTransform().inverse().apply(pointer_) : pointer_;
    grab_ = {local.x - n.x, local.y - n.y};
}

void Stage::dragTo(Point p) {
    auto d = drag_.lock();
    // A node without a parent stays put, but the drag is kept and goes on if the node is added
    // again.
    if (!d || !d->parent()) return;
    Point local = d->parent()->stageTransform().inverse().apply(p);
    d->moveTo({local.x - grab_.x, local.y - grab_.y});
}

void Stage::stopDrag() { drag_.reset(); }

bool boundsOverlap(const Node& a, const Node& b) { return stageBox(a).overlaps(stageBox(b)); }

bool shapeHit(const Node& n, Point stage) { return paintedAt(n, stage); }

}  // namespace eng
