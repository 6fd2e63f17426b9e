// SPDX-License-Identifier: GPL-3.0-or-later
// The floor: a screen's still bottom layers laid as one raster paint the very pixels the layers
// did, whatever changes above or inside them, and hold less than the rasters they replace.
#include <cairo.h>

#include <functional>

#include "Fixture.hpp"
#include "engine/draw/Render.hpp"
#include "tests/Pixels.hpp"

using eng::test::World;

namespace {

// A backdrop, hills and a ring that nothing moves, a small ring of a stone (its soft edge shows
// if it is drawn twice), and a button over them.
const std::string kLayout =
    "screen S first=1 last=1\n  child fondo - art=backdrop.svg#fondo\n"
    "  child hills - art=backdrop.svg#hills y=-600 sy=3\n"
    "  child ring - art=shapes.svg#ring x=100 y=60 sx=3 sy=3\n"
    "  child stone - art=shapes.svg#ring x=500 y=300 sx=0.5 sy=0.5\n"
    "  child button - art=shapes.svg#square x=600 y=100\nend\n";

struct Window {
    int w, h;
    vocales::test::Picture picture{w, h, CAIRO_FORMAT_RGB24};
    cairo_t* cr = cairo_create(picture.surface());
    eng::Renderer r;
    Window(int width, int height) : w(width), h(height) {}
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() { cairo_destroy(cr); }
    void paint(const eng::Node& root, const std::vector<eng::PixelRect>* dirty = nullptr) {
        r.paintStage(cr, root, w, h, 800, 480, 0, dirty);
    }
};

struct Screen {
    World world{kLayout};
    Screen() {
        world.stage->timeline().gotoAndStop(1);
        world.get("button").button = true;
    }
    const eng::Node& root() { return world.stage->root(); }
};

// The window shows what a renderer that never laid a floor paints.
void drawsAsFresh(Window& win, const eng::Node& root, const std::string& when) {
    Window fresh(win.w, win.h);
    fresh.paint(root);
    auto d = vocales::test::compare(fresh.picture, win.picture, 0);
    EXPECT_EQ(d.problem, "") << when;
    EXPECT_EQ(d.farShare, 0) << when;
}

}  // namespace

TEST(Floor, PaintsWhatItsLayersDidAsThingsChangeAboveAndInsideIt) {
    Screen s;
    const eng::Node& root = s.root();
    Window win(800, 480);
    win.paint(root);
    size_t layers = win.r.cachedBytes();
    win.r.rest(root);
    EXPECT_EQ(win.r.floorDrawings(), 4u);  // up to the button
    // One target-sized raster and the button's, for the four layers' rasters.
    EXPECT_LT(win.r.cachedBytes(), size_t(800 * 480 * 4 + 100 * 100 * 4 + 4096));
    EXPECT_LT(win.r.cachedBytes(), layers);
    drawsAsFresh(win, root, "at rest");

    // The button moves over it, drawn only where it was and is.
    std::vector<eng::PixelRect> around{{560, 60, 200, 200}};
    s.world.get("button").x = 640;
    win.paint(root, &around);
    EXPECT_EQ(win.r.floorDrawings(), 4u);
    drawsAsFresh(win, root, "the button moved");

    // The ring moves: the floor goes, and the next one leaves the ring out for good.
    std::vector<eng::PixelRect> ring{{60, 20, 400, 400}};
    s.world.get("ring").x = 140;
    win.paint(root, &ring);
    EXPECT_EQ(win.r.floorDrawings(), 0u);
    drawsAsFresh(win, root, "the ring moved");
    win.r.rest(root);
    EXPECT_EQ(win.r.floorDrawings(), 2u);
    drawsAsFresh(win, root, "at rest without the ring");
    s.world.get("ring").x = 100;
    win.paint(root, &ring);
    EXPECT_EQ(win.r.floorDrawings(), 2u);
    drawsAsFresh(win, root, "the ring back");

    // The ring's node goes and a new one takes its place (without the sanitizers, often at the
    // very address): the new one has never moved, and lies in the floor again.
    eng::Node& stage = s.world.stage->root();
    eng::Node& old = s.world.get("ring");
    auto art = old.drawing;
    double x = old.x, y = old.y, sx = old.scaleX, sy = old.scaleY;
    eng::Node* parent = old.parent();
    size_t at = 0;
    while (parent->children()[at].get() != &old) ++at;
    parent->remove(old);
    auto fresh = std::make_shared<eng::Node>("ring");
    fresh->drawing = art;
    fresh->x = x, fresh->y = y, fresh->scaleX = sx, fresh->scaleY = sy;
    parent->addAt(fresh, at);
    win.paint(root);
    win.r.rest(root);
    EXPECT_EQ(win.r.floorDrawings(), 4u);
    drawsAsFresh(win, stage, "a new ring in the old one's place");

    // The hills hidden and shown again: a drawing that comes and goes is not one that moves.
    s.world.get("hills").visible = false;
    win.paint(root);
    EXPECT_EQ(win.r.floorDrawings(), 0u);
    win.r.rest(root);
    EXPECT_EQ(win.r.floorDrawings(), 3u);
    drawsAsFresh(win, root, "the hills hidden");
    s.world.get("hills").visible = true;
    win.paint(root);
    win.r.rest(root);
    EXPECT_EQ(win.r.floorDrawings(), 4u);
    drawsAsFresh(win, root, "the hills back");
}

TEST(Floor, EndsBelowTintsFadesTurnsControlsAndIsNotLaidBesideBars) {
    struct Case {
        const char* what;
        std::function<void(World&)> change;
        size_t drawings;
        int w = 800, h = 480;
    } cases[] = {
        {"nothing", [](World&) {}, 4},
        {"a tinted stone", [](World& w) { w.get("stone").tint = 0x336699; }, 3},
        {"a faded ring", [](World& w) { w.get("ring").alpha = 0.5; }, 2},
        {"a turned ring", [](World& w) { w.get("ring").rotation = 10; }, 2},
        {"a ring that takes presses", [](World& w) { w.get("ring").button = true; }, 2},
        {"a bigger window of the stage's shape", [](World&) {}, 4, 1000, 600},
        {"bars beside the stage", [](World&) {}, 0, 1000, 480},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s;
        c.change(s.world);
        Window win(c.w, c.h);
        win.paint(s.root());
        win.r.rest(s.root());
        EXPECT_EQ(win.r.floorDrawings(), c.drawings);
        drawsAsFresh(win, s.root(), "at rest");
    }
}

TEST(Floor, IsLaidWhileTheScreenPlaysOnceTheBottomHasStoodStillAWhile) {
    Screen s;
    const eng::Node& root = s.root();
    Window win(800, 480);
    win.paint(root);
    std::vector<eng::PixelRect> around{{450, 0, 350, 400}};
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            s.world.get("button").y = 100 + (i % 8) * 5;  // bobbing, never at rest
            win.paint(root, &around);
        }
    };
    play(40);
    EXPECT_EQ(win.r.floorDrawings(), 0u);  // a second is not yet a while
    play(80);
    EXPECT_EQ(win.r.floorDrawings(), 4u);
    drawsAsFresh(win, root, "playing on a floor");
    // The stone starts to turn, then stops: it is left out from then on.
    s.world.get("stone").rotation = 30;
    win.paint(root, &around);
    EXPECT_EQ(win.r.floorDrawings(), 0u);
    drawsAsFresh(win, root, "the stone turning");
    s.world.get("stone").rotation = 0;
    win.paint(root, &around);
    win.r.rest(root);
    EXPECT_EQ(win.r.floorDrawings(), 3u);
    drawsAsFresh(win, root, "the stone still again");
    // A second of frames that draw nothing (a voice speaking) is as good as rest.
    Window quiet(800, 480);
    quiet.paint(root);
    for (int i = 0; i < 23; ++i) EXPECT_FALSE(quiet.r.idle(root));
    EXPECT_EQ(quiet.r.floorDrawings(), 0u);
    EXPECT_TRUE(quiet.r.idle(root));
    EXPECT_EQ(quiet.r.floorDrawings(), 4u);
    quiet.paint(root);
    drawsAsFresh(quiet, root, "after quiet frames");
    // The window grows: the floor of the old size goes, and one of the new is laid at rest
    // (still without the stone).
    vocales::test::Picture bigger{1000, 600, CAIRO_FORMAT_RGB24};
    cairo_t* cr = cairo_create(bigger.surface());
    win.r.paintStage(cr, root, 1000, 600, 800, 480);
    EXPECT_EQ(win.r.floorDrawings(), 0u);
    win.r.rest(root);
    EXPECT_EQ(win.r.floorDrawings(), 3u);
    win.r.paintStage(cr, root, 1000, 600, 800, 480);
    cairo_destroy(cr);
    Window fresh(1000, 600);
    fresh.paint(root);
    EXPECT_EQ(vocales::test::compare(fresh.picture, bigger, 0).farShare, 0);
}
