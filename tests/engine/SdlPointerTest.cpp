// SPDX-License-Identifier: GPL-3.0-or-later
// The stage's one pointer from SDL events pushed through SDL's queue: the first finger is the
// pointer, a second finger never disturbs it, a mouse still works, and the system's pointer
// hides after a touch and comes back when the mouse moves.
#include <SDL.h>

#include "Fixture.hpp"
#include "engine/platform/sdl/SdlPointer.hpp"

namespace {

struct Events {
    Events() { SDL_Init(SDL_INIT_EVENTS); }
    ~Events() { SDL_Quit(); }
};

struct Pad {
    eng::test::World w{"screen S first=1 last=10\nend\n"};
    std::vector<std::string> seen;
    eng::SdlPointer pointer{eng::SdlPointer::onto(*w.stage), [](double x, double y) { return eng::Point{x / 2, y / 2}; },
                            [](eng::Point p) { return p.x < 800 && p.y < 480; }, true};
    Pad() {
        auto rec = [this](const char* what) {
            return [this, what](const eng::Pointer& p) {
                seen.push_back(std::string(what) + " " + std::to_string(int(p.stage.x)) + "," + std::to_string(int(p.stage.y)));
            };
        };
        w.stage->bindSurface(eng::Surface::Press, "p", rec("press"));
        w.stage->bindSurface(eng::Surface::Move, "m", rec("move"));
        w.stage->bindSurface(eng::Surface::Release, "r", rec("release"));
    }
    // Pushes the event through SDL's queue and hands what comes out to the pointer.
    void push(SDL_Event ev) {
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
        SDL_Event out;
        while (SDL_PollEvent(&out)) pointer.handle(out, 1600, 960);
    }
    void finger(Uint32 type, SDL_FingerID id, double x, double y) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = float(x);
        ev.tfinger.y = float(y);
        push(ev);
    }
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event ev{};
        ev.type = type;
        if (type == SDL_MOUSEMOTION) {
            ev.motion.x = x, ev.motion.y = y, ev.motion.which = which;
        } else {
            ev.button.x = x, ev.button.y = y, ev.button.which = which, ev.button.button = SDL_BUTTON_LEFT;
        }
        push(ev);
    }
};

}  // namespace

TEST(SdlPointer, ASecondFingerIsLeftOutUntilAllFingersAreUp) {
    Events sdl;
    Pad pad;
    pad.finger(SDL_FINGERDOWN, 1, 0.25, 0.25);   // stage 200,120
    pad.finger(SDL_FINGERDOWN, 2, 0.75, 0.75);   // a second finger: nothing
    pad.finger(SDL_FINGERMOTION, 2, 0.7, 0.7);
    pad.finger(SDL_FINGERMOTION, 1, 0.3, 0.25);  // the first moves on
    pad.finger(SDL_FINGERUP, 1, 0.3, 0.25);
    pad.finger(SDL_FINGERMOTION, 2, 0.6, 0.6);   // the second, still down, is not the pointer now
    pad.finger(SDL_FINGERDOWN, 3, 0.5, 0.5);     // nor a third while it is down
    pad.finger(SDL_FINGERUP, 3, 0.5, 0.5);
    pad.finger(SDL_FINGERUP, 2, 0.6, 0.6);
    pad.finger(SDL_FINGERDOWN, 4, 0.5, 0.5);     // all up: a new touch is the pointer
    pad.finger(SDL_FINGERUP, 4, 0.5, 0.5);
    EXPECT_EQ(pad.seen, (std::vector<std::string>{"press 200,120", "move 240,120", "release 240,120",
                                                   "press 400,240", "release 400,240"}));
    // Mouse events the system made from those touches add nothing.
    pad.seen.clear();
    pad.mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);
    pad.mouse(SDL_MOUSEBUTTONUP, 100, 100, SDL_TOUCH_MOUSEID);
    EXPECT_TRUE(pad.seen.empty());
}

TEST(SdlPointer, TheMouseStillWorksAndThePointerHidesOnlyWhileTouching) {
    Events sdl;
    Pad pad;
    EXPECT_TRUE(pad.pointer.cursorShown());
    pad.mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
    pad.finger(SDL_FINGERDOWN, 1, 0.5, 0.5);  // a finger while the mouse is down: left out
    pad.finger(SDL_FINGERUP, 1, 0.5, 0.5);
    EXPECT_FALSE(pad.pointer.cursorShown());
    pad.mouse(SDL_MOUSEMOTION, 120, 60);
    EXPECT_TRUE(pad.pointer.cursorShown());
    pad.mouse(SDL_MOUSEBUTTONUP, 120, 60);
    pad.mouse(SDL_MOUSEBUTTONDOWN, 1700, 60);  // beside the stage: no press
    pad.mouse(SDL_MOUSEBUTTONUP, 1700, 60);
    EXPECT_EQ(pad.seen, (std::vector<std::string>{"press 50,30", "move 60,30", "release 60,30"}));

    eng::test::World w{"screen S first=1 last=10\nend\n"};
    eng::SdlPointer hidden(eng::SdlPointer::onto(*w.stage), [](double x, double y) { return eng::Point{x, y}; },
                           [](eng::Point) { return true; }, false);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    hidden.handle(move, 800, 480);
    EXPECT_FALSE(hidden.cursorShown()) << "hidden for good stays hidden";
}
