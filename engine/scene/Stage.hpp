// SPDX-License-Identifier: GPL-3.0-or-later
// The stage: the display tree, the main timeline whose frames are the game's screens,
// pointer dispatch, dragging and per-tick handlers. One tick runs, in this order:
//   1. the main timeline advances if it is playing (arriving on a frame runs its set-up step);
//   2. every clip that was playing when the tick began, and that nothing has sent to another
//      frame since, advances and runs its frame steps (clips made or started during this tick
//      move on the next one);
//   3. the tick handlers run in the order they were added.
// A press goes to the topmost shown control whose painted shape is under the pointer, then to
// the surface handlers that were bound before it and that the control's handler left bound:
// never to those the control's handler bound (a button that opens a drawing screen keeps its
// press from the new screen's pen). The moves and the release of that touch go to the same
// surface handlers, those still bound; moves with the pointer up go to all. A release goes to
// the control under the pointer, then to the surface handlers, then, if the same control took
// the press, to its tap handlers.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Handlers.hpp"
#include "engine/draw/Layout.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Trace.hpp"

namespace eng {

class Stage;

// The main timeline: absolute frames grouped in named scenes, set-up steps on some frames,
// and spans of frames on which the layout's instances live.
class Timeline {
public:
    struct Scene {
        std::string name;
        int first = 1;   // absolute frame of its frame 1
        int length = 1;
    };
    using SetUp = std::function<void()>;

    Timeline(Stage& stage, std::vector<Scene> scenes);
    void setStep(int absFrame, std::string screenName, SetUp step);
    // A frame in the scene now shown (scene empty) or in the scene named.
    void gotoAndStop(int frame, const std::string& scene = {});
    void gotoAndPlay(int frame, const std::string& scene = {});
    void stop() { playing_ = false; }
    void play() { playing_ = true; }  // on from the frame shown
    void advance();
    bool playing() const { return playing_; }
    int absolute() const { return frame_; }
    int sceneNumber() const;  // 1-based
    int sceneFrame() const;
    int toAbsolute(int frame, const std::string& scene) const;
    int totalFrames() const;
    // How many times the timeline has arrived on a screen (a frame with a set-up step).
    uint64_t arrivals() const { return arrivals_; }

private:
    void arrive(int abs);
    void updateSpans(int abs);
    Stage& stage_;
    std::vector<Scene> scenes_;
    std::map<int, std::pair<std::string, SetUp>> steps_;
    std::map<const Span*, std::vector<std::weak_ptr<Node>>> live_;
    int frame_ = 0;
    bool playing_ = false;
    uint64_t arrivals_ = 0;
};

enum class Surface { Press = 0, Move = 1, Release = 2 };

class Stage {
public:
    using TickHandler = std::function<void()>;
    using SurfaceHandler = std::function<void(const Pointer&)>;

    // Until the game sets its timeline, the stage shows one unnamed frame.
    Stage(Layout& layout, Trace& trace, double width, double height);

    Node& root() { return *root_; }
    Layout& layout() { return layout_; }
    Trace& trace() { return trace_; }
    Timeline& timeline() { return *timeline_; }
    void setTimeline(std::vector<Timeline::Scene> scenes);
    double width() const { return width_; }
    double height() const { return height_; }
    uint64_t ticks() const { return ticks_; }

    void tick();
    // Whether a tick would change nothing but the count: no clip or timeline plays, no tick
    // handler is bound, no button shows itself pushed in and the pointer is up.
    bool still() const;
    // What `n` ticks do while the stage is still: they are counted, and nothing else happens.
    void passStill(uint64_t n);
    void press(Point p);
    void move(Point p);
    void release(Point p);
    Point pointer() const { return pointer_; }
    bool pointerDown() const { return down_; }
    // The drawing screens ask for single touch points; there is only one pointer stream, so
    // this only records the wish.
    void setTouchPointMode(bool on) { touchPointMode_ = on; }
    bool touchPointMode() const { return touchPointMode_; }

    bool bindSurface(Surface s, const std::string& name, SurfaceHandler h);
    void unbindSurface(Surface s, const std::string& name);
    bool addTick(const std::string& name, TickHandler h);
    void removeTick(const std::string& name);
    bool hasTick(const std::string& name) const;

    // The node follows the pointer, keeping the offset at which it was grabbed.
    void startDrag(Node& n);
    void stopDrag();
    Node* dragged() const { return drag_.lock().get(); }

    // Topmost shown control painted under a stage point.
    Node* controlAt(Point p);

private:
    void fireSurface(Surface s, const Pointer& p, bool ofTouch);
    void dragTo(Point p);  // the dragged node, if any, follows the pointer to p
    Layout& layout_;
    Trace& trace_;
    double width_, height_;
    std::shared_ptr<Node> root_;
    std::unique_ptr<Timeline> timeline_;
    uint64_t ticks_ = 0;
    Point pointer_;
    bool down_ = false;
    bool touchPointMode_ = false;
    std::weak_ptr<Node> pressed_;
    std::weak_ptr<Node> drag_;
    Point grab_;
    Handlers<const Pointer&> surface_[3];
    // The surface handlers the touch in progress belongs to.
    Handlers<const Pointer&>::Tickets touch_[3];
    Handlers<> ticks_handlers_;
};

// Whether the stage boxes of two nodes overlap.
bool boundsOverlap(const Node& a, const Node& b);
// Whether a stage point lies on a painted pixel of the node.
bool shapeHit(const Node& n, Point stage);

}  // namespace eng
