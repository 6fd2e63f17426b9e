// SPDX-License-Identifier: GPL-3.0-or-later
#include "SdlPointer.hpp"

namespace eng {

// Turns SDL finger and mouse events into one stream of press, move and release calls on a Sink.
// holder_ says whether a finger or the mouse owns the current press: a new press is taken only
// while it is None, and only its owner's release ends it. The sink built here keeps a reference to
// the stage, which must outlive it, and accepts every press.
SdlPointer::Sink SdlPointer::onto(Stage& stage) {
    return {[&stage](Point p, Uint32) { stage.press(p); return true; }, [&stage](Point p) { stage.move(p); },
            [&stage](Point p, Uint32) { stage.release(p); }};
}

bool SdlPointer::handle(const SDL_Event& ev, int winW, int winH) {
    auto fingerAt = [&] { return toStage_(double(ev.tfinger.x) * winW, double(ev.tfinger.y) * winH); };
    switch (ev.type) {
        case SDL_FINGERDOWN:
            touched_ = true;
            // Only a finger alone on the screen starts a touch.
            if (++fingers_ == 1 && holder_ == Holder::None) {
                Point p = fingerAt();
                // A finger refused here still counts in fingers_, so a second one beside it makes
                // 2 and cannot press either.
                if (onStage_(p) && sink_.press(p, ev.tfinger.timestamp)) {
                    holder_ = Holder::Finger;
                    finger_ = ev.tfinger.fingerId;
                }
            }
            return true;
        case SDL_FINGERMOTION:
            if (holder_ == Holder::Finger && ev.tfinger.fingerId == finger_) sink_.move(fingerAt());
            return true;
        case SDL_FINGERUP:
            // Kept from going below 0, or the next lone finger would not count as 1 and would be
            // ignored.
            if (fingers_ > 0) --fingers_;
            if (holder_ == Holder::Finger && ev.tfinger.fingerId == finger_) {
                // The release goes out wherever the finger lifts, on the stage or off it, so an
                // accepted press is not left open.
                holder_ = Holder::None;
                sink_.release(fingerAt(), ev.tfinger.timestamp);
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            break;
        default:
            return false;
    }
    // Mouse events that the system made from touches: the fingers above already said it all.
    if (ev.button.which == SDL_TOUCH_MOUSEID) return true;
    if (ev.type == SDL_MOUSEMOTION) {
        touched_ = false;
        sink_.move(toStage_(ev.motion.x, ev.motion.y));
    } else if (ev.button.button == SDL_BUTTON_LEFT) {
        Point p = toStage_(ev.button.x, ev.button.y);
        if (ev.type == SDL_MOUSEBUTTONDOWN && holder_ == Holder::None && onStage_(p)) {
            if (sink_.press(p, ev.button.timestamp)) holder_ = Holder::Mouse;
        } else if (ev.type == SDL_MOUSEBUTTONUP && holder_ == Holder::Mouse) {
            holder_ = Holder::None;
            sink_.release(p, ev.button.timestamp);
        }
    }
    return true;
}

}  // namespace eng
