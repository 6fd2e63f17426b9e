// SPDX-License-Identifier: GPL-3.0-or-later
// The display tree. Every node is a clip: it has a name, a placement, visibility, an optional
// flat tint, an optional drawing of its own, children in stacking order (last on top), and
// numbered frames from 1 with frame steps. A node with handlers bound, or marked as a button,
// is a control: it can take presses.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw/Drawing.hpp"
#include "engine/scene/Clip.hpp"
#include "engine/scene/Geometry.hpp"
#include "engine/scene/Handlers.hpp"

namespace eng {

enum class Action { Press = 0, Release = 1, Tap = 2 };

struct Pointer {
    Point stage;
};

class Node : public std::enable_shared_from_this<Node> {
public:
    using Handler = std::function<void(const Pointer&)>;
    using Step = std::function<void(Node&)>;

    explicit Node(std::string name = {});
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    std::optional<uint32_t> tint;
    std::shared_ptr<const Drawing> drawing;
    bool button = false;   // takes presses even with nothing bound
    int pressedTicks = 0;  // a pressed button shows itself pushed in for a moment
    uint64_t born = 0;     // the tick on which it was made: it starts playing on the next one

    // Tree
    Node* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    Node& add(std::shared_ptr<Node> child);
    Node& addAt(std::shared_ptr<Node> child, size_t index);
    std::shared_ptr<Node> remove(Node& child);
    void removeAll();
    void raise(Node& child);  // to the top of this node's stacking order
    Node* child(const std::string& n) const;
    Node* findDeep(const std::string& n);  // first match, depth first, self excluded
    std::string path() const;

    // Placement
    Point position() const { return {x, y}; }
    void moveTo(Point p) { x = p.x; y = p.y; }
    Affine localTransform() const { return Affine::place(x, y, scaleX, scaleY, rotation); }
    Affine stageTransform() const;  // local to stage
    bool shown() const;              // visible, and every parent too

    // Clip
    int frames() const { return clipClass_ ? clipClass_->frames : 1; }
    int frame() const { return frame_; }
    bool playing() const { return playing_; }
    void setClass(std::shared_ptr<const ClipClass> cls) { clipClass_ = std::move(cls); }
    const ClipClass* clipClass() const { return clipClass_.get(); }
    void gotoAndStop(int f);
    void gotoAndPlay(int f);
    void play() { playing_ = frames() > 1; }
    void stop() { playing_ = false; }
    void advance();  // one tick of play: next frame, wrapping to 1
    // Code that runs each time the clip shows `f`. Adding the same name twice adds nothing.
    void addStep(int f, const std::string& name, Step step);
    void showFrame(int f);  // place the children as frame f says, then run its steps

    // Handlers. Binding the same name for the same action again does nothing.
    bool bind(Action a, const std::string& name, Handler h);
    void unbind(Action a, const std::string& name);
    bool hasHandlers(Action a) const { return !handlers_[int(a)].empty(); }
    bool isControl() const;
    void fire(Action a, const Pointer& p);

    // Text fields keep their words in `text`; the drawing shows them.
    std::optional<std::string> text;

private:
    void applyTracks(int f);
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    std::shared_ptr<const ClipClass> clipClass_;
    int frame_ = 1;
    bool playing_ = false;
    std::map<int, std::vector<std::pair<std::string, Step>>> steps_;
    Handlers<const Pointer&> handlers_[3];
};

}  // namespace eng
