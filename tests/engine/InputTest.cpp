// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer dispatch: who gets a press, in which order, taps, drags and binding rules.
#include <string>
#include <vector>

#include "Fixture.hpp"

using eng::Action;
using eng::Point;
using eng::Surface;
using eng::test::squareAt;
using eng::test::World;

namespace {

// Squares are 100 wide, so "under" covers 0 to 100 and "over" 50 to 150 both ways. A press at (75,
// 75) lies in both, (25, 25) in "under" alone and (120, 120) in "over" alone. The tests below rely
// on these points and on "over" coming later in the layout.
std::string twoSquares() {
    return "screen S first=1 last=10\n" + squareAt("under", 0, 0) + squareAt("over", 50, 50) + "end\n";
}

}  // namespace

TEST(Input, BindingTheSameNameTwiceRunsOnce) {
    World w(twoSquares());
    w.stage->timeline().gotoAndStop(1);
    int presses = 0, surface = 0, ticks = 0;
    auto& n = w.get("under");
    EXPECT_TRUE(n.bind(Action::Press, "h", [&](auto&) { ++presses; }));
    // The refused handlers add 100 instead of 1, so the final count tells what happened: 1 means
    // the first was kept, 100 that it was replaced, 101 that both ran.
    EXPECT_FALSE(n.bind(Action::Press, "h", [&](auto&) { presses += 100; }));
    EXPECT_TRUE(w.stage->bindSurface(Surface::Press, "s", [&](auto&) { ++surface; }));
    EXPECT_FALSE(w.stage->bindSurface(Surface::Press, "s", [&](auto&) { surface += 100; }));
    EXPECT_TRUE(w.stage->addTick("t", [&] { ++ticks; }));
    EXPECT_FALSE(w.stage->addTick("t", [&] { ticks += 100; }));
    // One press serves both counters, because it goes to the control and then on to the surface.
    w.stage->press({10, 10});
    w.stage->tick();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(surface, 1);
    EXPECT_EQ(ticks, 1);
}

TEST(Input, TopmostShownControlTakesThePressThenTheSurface) {
    World w(twoSquares());
    w.stage->timeline().gotoAndStop(1);
    std::vector<std::string> log;
    w.get("under").bind(Action::Press, "u", [&](auto&) { log.push_back("under"); });
    w.get("over").bind(Action::Press, "o", [&](auto&) { log.push_back("over"); });
    w.stage->bindSurface(Surface::Press, "s", [&](auto&) { log.push_back("surface"); });
    w.stage->press({75, 75});  // both squares are there: the later one is on top
    w.stage->release({75, 75});
    // This point is left of and above "over", so the press falls to "under" although "over" has a
    // press handler too.
    w.stage->press({25, 25});
    EXPECT_EQ(log, (std::vector<std::string>{"over", "surface", "under", "surface"}));
}

TEST(Input, AControlThatRemovesTheSurfaceHandlersKeepsThemFromItsPress) {
    World w(twoSquares());
    w.stage->timeline().gotoAndStop(1);
    int surface = 0;
    w.stage->bindSurface(Surface::Press, "pen", [&](auto&) { ++surface; });
    // The control runs before the surface's turn, and the unbinding counts at once, within the
    // same press. A list of surface handlers copied before the control ran would still call "pen"
    // and give 1.
    w.get("over").bind(Action::Press, "leave", [&](auto&) { w.stage->unbindSurface(Surface::Press, "pen"); });
    w.stage->press({75, 75});
    EXPECT_EQ(surface, 0);
}

// A button that opens a drawing screen binds its pen during the press: that whole touch, its
// moves and its release included, stays the button's. The next touch is the pen's.
TEST(Input, SurfaceHandlersBoundByAPressSitOutThatTouch) {
    World w(twoSquares());
    w.stage->timeline().gotoAndStop(1);
    std::vector<std::string> log;
    // The returned handler outlives the call to pen, so it copies the pointer to the literal and
    // refers to log, which lives until the test ends.
    auto pen = [&](const char* what) { return [&log, what](auto&) { log.push_back(what); }; };
    w.stage->bindSurface(Surface::Press, "old", pen("old press"));
    w.stage->bindSurface(Surface::Release, "oldUp", pen("old release"));
    w.get("over").bind(Action::Press, "open", [&](auto&) {
        // "old" goes before the surface's turn, so this press logs nothing at all: "old press" is
        // unbound and "new" has to wait.
        w.stage->unbindSurface(Surface::Press, "old");
        w.stage->bindSurface(Surface::Press, "new", pen("press"));
        w.stage->bindSurface(Surface::Move, "newMove", pen("move"));
        w.stage->bindSurface(Surface::Release, "newUp", pen("release"));
    });
    w.stage->press({75, 75});
    w.stage->move({80, 80});
    w.stage->release({80, 80});
    EXPECT_EQ(log, (std::vector<std::string>{"old release"})) << "the handler the button left bound keeps the touch";
    log.clear();
    w.stage->move({90, 90});  // the pointer is up: every move handler hears it
    // This point is outside "over", so "open" does not run a second time and the bindings it made
    // stay as they are.
    w.stage->press({10, 10});
    w.stage->move({12, 12});
    w.stage->release({12, 12});
    // Release handlers run in the order they were bound: "oldUp" was there before the button bound
    // "newUp".
    EXPECT_EQ(log, (std::vector<std::string>{"move", "press", "move", "old release", "release"}));
    // removed and bound again during a press: a new binding, which waits for the next touch
    log.clear();
    w.get("under").bind(Action::Press, "again", [&](auto&) {
        // The name has to be freed first, since binding a name still in use is refused and would
        // leave the earlier binding in place.
        w.stage->unbindSurface(Surface::Move, "newMove");
        w.stage->bindSurface(Surface::Move, "newMove", pen("move"));
    });
    w.stage->press({10, 10});
    w.stage->move({12, 12});
    // "new" was bound before this touch and hears the press. The move is silent, because "newMove"
    // counts as bound during this touch even though its name and action are the same as before.
    EXPECT_EQ(log, (std::vector<std::string>{"press"}));
}

TEST(Input, ReleaseOrderAndTaps) {
    World w(twoSquares());
    w.stage->timeline().gotoAndStop(1);
    std::vector<std::string> log;
    auto& over = w.get("over");
    over.bind(Action::Release, "r", [&](auto&) { log.push_back("release"); });
    over.bind(Action::Tap, "t", [&](auto&) { log.push_back("tap"); });
    w.stage->bindSurface(Surface::Release, "s", [&](auto&) { log.push_back("surface"); });
    w.stage->press({120, 120});
    w.stage->release({120, 120});
    // The control's release comes first, then the surface's, and the tap last, once the release
    // has been handed round.
    EXPECT_EQ(log, (std::vector<std::string>{"release", "surface", "tap"}));
    log.clear();
    // The empty handler is there so that "under" takes the next press and becomes the pressed
    // control.
    w.get("under").bind(Action::Press, "p", [](auto&) {});
    w.stage->press({10, 10});     // pressed on another control
    w.stage->release({120, 120});  // released on this one: no tap
    // A release goes to the control under the pointer wherever the press began; a tap needs both
    // on the same control.
    EXPECT_EQ(log, (std::vector<std::string>{"release", "surface"}));
}

TEST(Input, HiddenObjectsTakeNoPress) {
    World w("symbol Box\n  child inner - art=shapes.svg#square\nend\nscreen S first=1 last=10\n"
            "  child box Box x=0 y=0\n" + squareAt("plain", 0, 0, "hidden") + "end\n");
    w.stage->timeline().gotoAndStop(1);
    int hits = 0;
    // Both controls count into hits, so a single zero covers the one hidden itself and the one
    // hidden through its parent.
    w.get("plain").bind(Action::Press, "p", [&](auto&) { ++hits; });
    w.get("inner").bind(Action::Press, "p", [&](auto&) { ++hits; });
    w.get("box").visible = false;  // hides the inner control with it
    w.stage->press({50, 50});
    EXPECT_EQ(hits, 0);
    w.get("box").visible = true;
    w.stage->press({50, 50});
    EXPECT_EQ(hits, 1);
}

TEST(Input, DragKeepsTheGrabOffset) {
    World w(twoSquares());
    w.stage->timeline().gotoAndStop(1);
    auto& over = w.get("over");
    // Starting the drag inside the press handler makes the pressed point the grab point.
    over.bind(Action::Press, "grab", [&](auto&) { w.stage->startDrag(over); });
    w.stage->press({60, 70});  // 10, 20 inside the square at (50, 50)
    w.stage->move({300, 200});
    // The offset of 10, 20 is kept: 300 - 10 = 290 and 200 - 20 = 180.
    EXPECT_DOUBLE_EQ(over.x, 290);
    EXPECT_DOUBLE_EQ(over.y, 180);
    w.stage->release({300, 200});
    w.stage->move({400, 400});  // the release ended the drag
    // A drag still running would have put x at 400 - 10 = 390.
    EXPECT_DOUBLE_EQ(over.x, 290);
}

TEST(Input, ShapeHitsFollowThePaintNotTheBox) {
    World w("screen S first=1 last=10\n  child ring - art=shapes.svg#ring x=100 y=100\nend\n");
    w.stage->timeline().gotoAndStop(1);
    auto& ring = w.get("ring");
    EXPECT_TRUE(eng::shapeHit(ring, {105, 150}));   // on the band
    EXPECT_FALSE(eng::shapeHit(ring, {150, 150}));  // the hole, inside the box
    EXPECT_FALSE(eng::shapeHit(ring, {99, 99}));
    int presses = 0;
    ring.bind(Action::Press, "p", [&](auto&) { ++presses; });
    // Pressing in the hole checks that dispatch uses the same paint test as shapeHit, not the
    // bounding box.
    w.stage->press({150, 150});
    EXPECT_EQ(presses, 0);
}

TEST(Input, BoundsOverlapNeedsPositiveArea) {
    // "a" ends at 100 where "b" begins, an overlap of no width. "c" begins at 99.5 and shares a
    // corner of 0.5 by 0.5 with "a", which is enough.
    World w("screen S first=1 last=10\n" + squareAt("a", 0, 0) + squareAt("b", 100, 0) + squareAt("c", 99.5, 99.5) +
            "end\n");
    w.stage->timeline().gotoAndStop(1);
    EXPECT_FALSE(eng::boundsOverlap(w.get("a"), w.get("b")));  // edges touch
    EXPECT_TRUE(eng::boundsOverlap(w.get("a"), w.get("c")));
    // Half scale makes "b" 50 wide, so at x = -20 it spans -20 to 30 and shares 30 with "a".
    w.get("b").scaleX = 0.5;
    w.get("b").x = -20;  // scaled and moved: the stage box follows
    EXPECT_TRUE(eng::boundsOverlap(w.get("a"), w.get("b")));
}
