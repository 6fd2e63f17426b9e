// SPDX-License-Identifier: GPL-3.0-or-later
#include "SdlWindowInput.hpp"

namespace eng {

KeyAction keyAction(SDL_Keycode key, bool fullscreen, bool phone) {
    switch (key) {
        case SDLK_F11: return KeyAction::ToggleFullscreen;
        case SDLK_ESCAPE: return fullscreen && !phone ? KeyAction::LeaveFullscreen : KeyAction::Back;
        case SDLK_AC_BACK: return KeyAction::Back;
        case SDLK_AC_HOME: return KeyAction::Home;
        default: return KeyAction::Other;
    }
}

ScreenMark::ScreenMark(Stage& stage, Point p) : at_(p), arrivals_(stage.timeline().arrivals()) {
    Node* c = stage.controlAt(p);
    hadControl_ = c != nullptr;
    // Weak, so the mark neither keeps the control alive nor dangles if the input destroys it.
    if (c) control_ = c->weak_from_this();
}

bool ScreenMark::changed(Stage& stage) const {
    if (stage.timeline().arrivals() != arrivals_) return true;
    Node* now = stage.controlAt(at_);
    // A control gone from under the finger (a popped balloon) changes nothing to tap on.
    if (!now) return false;
    // A new control at a freed one's address still counts as changed, since the weak pointer has
    // expired.
    return !hadControl_ || control_.expired() || control_.lock().get() != now;
}

void HeldKeys::focusGained(uint32_t atMs) {
    focused_ = true;
    focusAt_ = atMs;
    int n = 0;
    const Uint8* state = SDL_GetKeyboardState(&n);
    // Starts over, so a key left from an earlier focus cannot block its next press.
    held_.clear();
    for (int i = 0; i < n; ++i)
        if (state[i]) held_.insert(i);
}

bool HeldKeys::fresh(const SDL_KeyboardEvent& key) {
    if (key.repeat || held_.count(key.keysym.scancode)) return false;
    // With the default 700, focus at 1000 swallows a first press at 1500 but lets one at 1700
    // through; unsigned subtraction survives the timestamp wrapping.
    if (focused_ && key.timestamp - focusAt_ < settleMs_) {
        held_.insert(key.keysym.scancode);
        return false;
    }
    return true;
}

}  // namespace eng
