// SPDX-License-Identifier: GPL-3.0-or-later
// What the real window makes of keys and taps before the game sees them: which key does what,
// taps that follow too closely on one that changed the screen, and keys that were already held
// when the window got the focus. The headless driver has none of this: it has no wall clock.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "engine/scene/Stage.hpp"

namespace eng {

enum class KeyAction { None, ToggleFullscreen, LeaveFullscreen, Back, Home, Other };

// F11 toggles full screen; Escape leaves full screen, and is the back key in a window (and on
// a phone, which is always full screen).
KeyAction keyAction(SDL_Keycode key, bool fullscreen, bool phone);

// A child's double tap: the second press of it, landing on what the first one brought up in
// the same place (the menu's exit under a home button, the next screen's next button), is
// dropped when it comes within `gapMs` of an input that changed the screen.
class TapGuard {
public:
    explicit TapGuard(uint32_t gapMs = 350) : gapMs_(gapMs) {}
    bool admits(uint32_t atMs) const { return !armed_ || atMs - changedAt_ >= gapMs_; }
    void changed(uint32_t atMs) {
        armed_ = true;
        changedAt_ = atMs;
    }

private:
    uint32_t gapMs_;
    uint32_t changedAt_ = 0;
    bool armed_ = false;
};

// What the screen looked like to one input, so the window can tell afterwards whether that
// input changed the screen: another screen arrived, or another control now lies under the point.
class ScreenMark {
public:
    ScreenMark(Stage& stage, Point p);
    bool changed(Stage& stage) const;

private:
    Point at_;
    uint64_t arrivals_;
    std::weak_ptr<Node> control_;
    bool hadControl_;
};

// Keys that were down when the window got the focus are not new presses, nor are their repeats,
// until they have come up once. SDL knows only of the modifiers held then; another key held
// shows itself when the keyboard starts repeating it (X waits 660 ms by default), so a key that
// first goes down within `settleMs` of the focus arriving counts as held since before.
class HeldKeys {
public:
    explicit HeldKeys(uint32_t settleMs = 700) : settleMs_(settleMs) {}
    void focusGained(uint32_t atMs);
    // Whether a key going down is a new press.
    bool fresh(const SDL_KeyboardEvent& key);
    void up(const SDL_KeyboardEvent& key) { held_.erase(key.keysym.scancode); }

private:
    uint32_t settleMs_;
    uint32_t focusAt_ = 0;
    bool focused_ = false;
    std::set<int> held_;
};

// Pointer motion waits for the next tick and only its latest place counts: a flood of motion
// costs one move a tick, so ticks and keys keep their pace. Any other input that comes first
// (a press, a release, a key) takes the waiting motion before it, so the order holds.
class Motion {
public:
    void note(Point p) { at_ = p; }
    bool waiting() const { return at_.has_value(); }
    void apply(Stage& stage) {
        if (!at_) return;
        stage.move(*at_);
        at_.reset();
    }

private:
    std::optional<Point> at_;
};

}  // namespace eng
