// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing: what changes the picture changes the signature, and only that; tint and alpha.
#include <cairo.h>

#include "Fixture.hpp"
#include "engine/draw/Render.hpp"
#include "tests/Pixels.hpp"

using eng::test::squareAt;
using eng::test::World;

namespace {
// A window (at the stage's own size unless told) and the renderer that paints into it, frame
// after frame.
struct Frames {
    int w, h;
    vocales::test::Picture picture{w, h, CAIRO_FORMAT_RGB24};
    cairo_t* cr = cairo_create(picture.surface());
    eng::Renderer r;
    explicit Frames(int width = 800, int height = 480) : w(width), h(height) {}
    Frames(const Frames&) = delete;
    Frames& operator=(const Frames&) = delete;
    ~Frames() { cairo_destroy(cr); }
    void paint(const eng::Node& root, const std::vector<eng::PixelRect>* dirty = nullptr) {
        r.paintStage(cr, root, w, h, 800, 480, 0, dirty);
    }
};
}  // namespace

TEST(Render, TheSignatureMovesOnlyWithWhatIsDrawn) {
    World w("symbol Still frames=3 stop=3\n  child dot - art=shapes.svg#small\nend\n"
            "screen S first=1 last=1\n" + squareAt("a", 0, 0) + "  child s Still\nend\n");
    w.stage->timeline().gotoAndStop(1);
    auto base = eng::signature(w.stage->root());
    w.stage->tick();
    w.stage->tick();
    w.stage->tick();  // a clip resting, no keys: nothing to draw anew
    EXPECT_EQ(eng::signature(w.stage->root()), base);
    struct Change {
        const char* what;
        std::function<void(eng::Node&)> apply;
    } changes[] = {
        {"x", [](eng::Node& n) { n.x += 1; }},
        {"hidden", [](eng::Node& n) { n.visible = false; }},
        {"tint", [](eng::Node& n) { n.tint = 0x123456; }},
        {"alpha", [](eng::Node& n) { n.alpha = 0.5; }},
        {"scale", [](eng::Node& n) { n.scaleY = 2; }},
    };
    for (auto& c : changes) {
        World v("screen S first=1 last=1\n" + squareAt("a", 0, 0) + "end\n");
        v.stage->timeline().gotoAndStop(1);
        auto before = eng::signature(v.stage->root());
        c.apply(v.get("a"));
        EXPECT_NE(eng::signature(v.stage->root()), before) << c.what;
    }
}

TEST(Render, TintMakesAFlatSilhouetteAndTheStageIsLetterboxed) {
    World w("screen S first=1 last=1\n  child ring - art=shapes.svg#ring x=100 y=100\nend\n");
    w.stage->timeline().gotoAndStop(1);
    w.get("ring").tint = 0x3366CC;
    // 1600 x 480: the 800 x 480 stage is drawn at scale 1 with 400 px bars left and right.
    vocales::test::Picture p(1600, 480, CAIRO_FORMAT_RGB24);
    cairo_t* cr = cairo_create(p.surface());
    eng::Renderer r;
    r.paintStage(cr, w.stage->root(), 1600, 480, 800, 480, 0x000000);
    cairo_destroy(cr);
    EXPECT_EQ(p.rgb(100, 240), 0x000000u);          // bar
    EXPECT_EQ(p.rgb(400 + 105, 150), 0x3366CCu);    // the ring's band, tinted
    EXPECT_EQ(p.rgb(400 + 150, 150), 0xFFFFFFu);    // its hole shows the white stage
}

TEST(Render, WholeFramesKeepTheRastersOfTheScreenShownAndLetOthersGo) {
    // Two squares big enough that each raster passes the little kept for other screens.
    World w("screen S first=1 last=1\n  child a - art=shapes.svg#square sx=8 sy=8\n"
            "  child b - art=shapes.svg#square sx=8 sy=8\nend\n");
    w.stage->timeline().gotoAndStop(1);
    Frames f;
    f.paint(w.stage->root());
    size_t both = f.r.cachedBytes();
    ASSERT_GT(both, size_t(4) << 20);
    // hidden, as a frame of an animation hides it: it comes back, so its raster stays
    w.get("b").visible = false;
    f.paint(w.stage->root());
    EXPECT_EQ(f.r.cachedBytes(), both);
    // gone from the stage, as when the screen is left: let go
    w.stage->root().remove(w.get("b"));
    f.paint(w.stage->root());
    EXPECT_LT(f.r.cachedBytes(), both * 3 / 4);
}

TEST(Render, AtRestOnlyTheRastersOfWhatIsShownStayEvenPastTheChangedParts) {
    // a covers the left half; b lies right of the little changed corner; c is hidden. Each is
    // big enough to pass the little kept for other screens, and all lie inside the window.
    World w("screen S first=1 last=1\n  child a - art=shapes.svg#square sx=4 sy=4.8\n"
            "  child b - art=shapes.svg#square x=400 sx=4 sy=4.8\n"
            "  child c - art=shapes.svg#square sx=4 sy=4.8\nend\n");
    w.stage->timeline().gotoAndStop(1);
    Frames f;
    f.paint(w.stage->root());
    size_t all = f.r.cachedBytes();
    w.get("c").visible = false;
    std::vector<eng::PixelRect> corner{{0, 0, 50, 50}};
    f.paint(w.stage->root(), &corner);
    EXPECT_EQ(f.r.cachedBytes(), all);  // c may come back while the screen moves
    f.r.rest(w.stage->root());
    EXPECT_EQ(f.r.cachedBytes(), all / 3 * 2);  // a and b are still shown, c is let go
    f.paint(w.stage->root(), &corner);
    EXPECT_EQ(f.r.cachedBytes(), all / 3 * 2);
    // a frame with b at an in-between size keeps both sizes until the screen rests
    w.get("b").scaleX = 3.5;
    std::vector<eng::PixelRect> whole{{0, 0, 800, 480}};
    f.paint(w.stage->root(), &whole);
    size_t moving = f.r.cachedBytes();
    EXPECT_GT(moving, all / 3 * 2);
    w.get("b").scaleX = 4;
    f.paint(w.stage->root(), &corner);
    f.r.rest(w.stage->root());
    EXPECT_EQ(f.r.cachedBytes(), all / 3 * 2);
}

TEST(Render, RastersReachingPastTheWindowKeepWhatItShowsAndDrawTheSamePixels) {
    // The hills reach past both sides of the stage; the ring stands partly off its left edge.
    const std::string layout =
        "screen S first=1 last=1\n  child fondo - art=backdrop.svg#fondo\n"
        "  child hills - art=backdrop.svg#hills\n  child ring - art=shapes.svg#ring x=-250 y=60 sx=6 sy=6\nend\n";
    struct Window {
        int w, h;
    } windows[] = {{800, 480}, {1000, 480}, {800, 700}, {1200, 720}};  // no bars, bars, bars, bigger
    for (auto [ww, wh] : windows) {
        SCOPED_TRACE(std::to_string(ww) + "x" + std::to_string(wh));
        World w(layout);
        w.stage->timeline().gotoAndStop(1);
        const eng::Node& root = w.stage->root();
        auto drawsAsFresh = [&](Frames& f, const char* when) {
            Frames fresh(ww, wh);
            fresh.paint(root);
            f.paint(root);
            auto d = vocales::test::compare(fresh.picture, f.picture, 0);
            EXPECT_EQ(d.problem, "") << when;
            EXPECT_EQ(d.farShare, 0) << when;
        };
        Frames f(ww, wh);
        f.paint(root);
        size_t whole = f.r.cachedBytes();
        f.r.rest(root);
        EXPECT_LT(f.r.cachedBytes(), whole);
        drawsAsFresh(f, "at rest");
        // moved, the ring's raster is made whole again, wherever it goes
        for (double x : {-100.0, -400.0, -250.0}) {
            w.get("ring").x = x;
            drawsAsFresh(f, "moved");
            f.r.rest(root);
            drawsAsFresh(f, "moved, at rest");
        }
        // a screen moving elsewhere: what stood still for a few seconds is cut as well
        Frames g(ww, wh);
        g.paint(root);
        std::vector<eng::PixelRect> corner{{ww - 20, wh - 20, 20, 20}};
        for (int i = 0; i < 120; ++i) g.paint(root, &corner);
        EXPECT_LT(g.r.cachedBytes(), whole);
        drawsAsFresh(g, "still a while");
    }
}

TEST(Render, FilesNoDrawingOnTheStageComesFromAreLetGoAndDrawTheSameWhenBack) {
    World w("screen S first=1 last=1\n  child fondo - art=backdrop.svg#fondo\n"
            "  child ring - art=shapes.svg#ring x=100 y=100 sx=2 sy=2\nend\n");
    w.stage->timeline().gotoAndStop(1);
    eng::Node& root = w.stage->root();
    auto shapes = w.art.svg("shapes.svg"), backdrop = w.art.svg("backdrop.svg");
    Frames before;
    before.paint(root);
    ASSERT_TRUE(shapes->parsed() && backdrop->parsed());
    // the ring's screen is left behind: its file is let go, the backdrop's stays
    auto ring = root.remove(w.get("ring"));
    w.art.letGoUnshown(root);
    EXPECT_FALSE(shapes->parsed());
    EXPECT_TRUE(backdrop->parsed());
    // back on the stage and drawn afresh: parsed again, the same pixels
    root.add(ring);
    Frames after;
    after.paint(root);
    EXPECT_TRUE(shapes->parsed());
    auto d = vocales::test::compare(before.picture, after.picture, 0);
    EXPECT_EQ(d.problem, "");
    EXPECT_EQ(d.farShare, 0);
}

TEST(Render, AnEntrancesInBetweenSizesGoOnceItRestsWhileALoopKeepsAllOfIts) {
    // One drawing three times: a comes in through six sizes and rests, b rests all along, c
    // pulses through sixteen sizes over and over.
    const char* layout = "screen S first=1 last=1\n  child a - art=shapes.svg#square\n"
                         "  child b - art=shapes.svg#square x=300 sx=2 sy=2\n"
                         "  child c - art=shapes.svg#square x=500 y=200\nend\n";
    World w(layout);
    w.stage->timeline().gotoAndStop(1);
    auto size = [&](const char* name, double s) {
        w.get(name).scaleX = s;
        w.get(name).scaleY = s;
    };
    auto pulse = [&](int paint) { size("c", 1 + 0.05 * (paint % 16)); };
    Frames f;
    int paint = 0;
    for (int i = 0; i < 6; ++i, ++paint) {
        size("a", 1 + 0.2 * i);
        pulse(paint);
        f.paint(w.stage->root());
    }
    size("a", 2.5);
    for (int i = 0; i < 16; ++i, ++paint) {
        pulse(paint);
        f.paint(w.stage->root());
    }
    size_t loop = f.r.cachedBytes();
    for (int i = 0; i < 48; ++i, ++paint) {
        pulse(paint);
        f.paint(w.stage->root());
    }
    // What a renderer that only ever saw a and b at rest, and the whole loop of c, keeps.
    Frames fresh;
    for (int i = 0; i < 16; ++i) {
        pulse(i);
        fresh.paint(w.stage->root());
    }
    EXPECT_EQ(f.r.cachedBytes(), fresh.r.cachedBytes());
    EXPECT_LT(f.r.cachedBytes(), loop);  // a's way in is let go
}
