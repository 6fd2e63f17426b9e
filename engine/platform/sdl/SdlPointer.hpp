// SPDX-License-Identifier: GPL-3.0-or-later
// The stage's one pointer, from SDL's mouse and finger events. The first finger on the screen
// is the pointer; a finger that goes down while another is down is left out, and so is every
// new one, until all fingers are up. The mouse works as it always did. The system's pointer
// picture hides after a touch and comes back when a mouse moves, unless it is hidden for good.
#pragma once
#include <SDL.h>

#include <functional>

#include "engine/scene/Stage.hpp"

namespace eng {

class SdlPointer {
public:
    struct Sink {
        // A press may be refused (false): the touch is then not the pointer's.
        std::function<bool(Point, Uint32 timestamp)> press;
        std::function<void(Point)> move;
        std::function<void(Point, Uint32 timestamp)> release;
    };
    // `toStage` maps a window point (in the window's own units) to the stage; `onStage` says
    // whether a stage point may start a press (the bars beside the stage take none).
    SdlPointer(Sink sink, std::function<Point(double, double)> toStage, std::function<bool(Point)> onStage, bool cursor)
        : sink_(std::move(sink)), toStage_(std::move(toStage)), onStage_(std::move(onStage)), cursorWanted_(cursor) {}
    // A sink that presses, moves and releases on the stage itself.
    static Sink onto(Stage& stage);
    // `winW` and `winH`: the window's size in its own units (fingers come as fractions of it).
    // Returns whether the event belonged to the pointer.
    bool handle(const SDL_Event& ev, int winW, int winH);
    bool cursorShown() const { return cursorWanted_ && !touched_; }

private:
    enum class Holder { None, Mouse, Finger };
    Sink sink_;
    std::function<Point(double, double)> toStage_;
    std::function<bool(Point)> onStage_;
    bool cursorWanted_;
    bool touched_ = false;  // the last input was a touch
    Holder holder_ = Holder::None;
    SDL_FingerID finger_ = 0;
    int fingers_ = 0;  // on the screen now
};

}  // namespace eng
