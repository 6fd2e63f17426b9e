// SPDX-License-Identifier: GPL-3.0-or-later
// What the window draws again: a still stage reports nothing, each change reports the boxes it
// touched (old and new), drawing only those gives the very frame a whole redraw gives, and the
// bars beside the stage carry the backdrop on; when the stage may sleep.
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Fixture.hpp"
#include "engine/draw/Damage.hpp"
#include "engine/draw/Render.hpp"
#include "engine/controls/StrokeLayer.hpp"
#include "tests/Pixels.hpp"

using eng::Rect;
using eng::test::squareAt;
using eng::test::World;

namespace {

const std::string kScene =
    "symbol Spinner frames=4\n  child dot - art=shapes.svg#small\n  key dot 1 x=0 ease=linear\n  key dot 4 x=30\nend\n"
    "screen S first=1 last=1\n"
    "  child fondo - art=backdrop.svg#fondo\n"
    "  child hills - art=backdrop.svg#hills\n" +
    squareAt("a", 100, 100) + squareAt("b", 150, 150) + squareAt("parked", -150, 200) +
    "  child spin Spinner x=500 y=50 stopped\n"
    "  child ring - art=shapes.svg#ring x=600 y=300 button\n"
    "end\n";

std::string show(const std::vector<Rect>& rs) {
    std::string s;
    for (auto& r : rs)
        s += "(" + std::to_string(int(r.left)) + "," + std::to_string(int(r.top)) + "," + std::to_string(int(r.right)) +
             "," + std::to_string(int(r.bottom)) + ")";
    return s;
}

bool covers(const std::vector<Rect>& rs, const Rect& want) {
    return std::any_of(rs.begin(), rs.end(), [&](const Rect& r) {
        return r.left <= want.left + 0.01 && r.top <= want.top + 0.01 && r.right >= want.right - 0.01 &&
               r.bottom >= want.bottom - 0.01;
    });
}

struct Stroked : World {
    std::shared_ptr<eng::StrokeLayer> layer = std::make_shared<eng::StrokeLayer>("layer", eng::Rect::of(0, 0, 800, 480));
    Stroked() : World(kScene) {
        stage->timeline().gotoAndStop(1);
        stage->root().add(layer);
        layer->setPen({10, 0xFF0000});
        layer->penTo({300, 300});
        layer->lineTo({400, 300});
    }
};

auto pixel = vocales::test::rgbAt;

// The same colour, but for the rounding of an edge cairo anti-aliases under a clip.
bool near(uint32_t a, uint32_t b) { return vocales::test::channelGap(a, b) <= 16; }

}  // namespace

TEST(Damage, AStillStageReportsNothingAndAChangeItsOldAndNewBoxesOnce) {
    struct Case {
        const char* what;
        std::function<void(Stroked&)> change;
        std::vector<Rect> touched;  // each must be reported
        double most;                // and no more than this much stage area in all
    } cases[] = {
        {"moved", [](Stroked& w) { w.get("a").x += 30; }, {Rect::of(100, 100, 200, 200), Rect::of(130, 100, 230, 200)}, 2e4},
        {"hidden", [](Stroked& w) { w.get("a").visible = false; }, {Rect::of(100, 100, 200, 200)}, 1e4},
        {"tinted", [](Stroked& w) { w.get("b").tint = 0x123456; }, {Rect::of(150, 150, 250, 250)}, 2e4},
        {"faded", [](Stroked& w) { w.get("b").alpha = 0.5; }, {Rect::of(150, 150, 250, 250)}, 2e4},
        {"grown", [](Stroked& w) { w.get("a").scaleX = 2; }, {Rect::of(100, 100, 300, 200)}, 3e4},
        {"a frame played", [](Stroked& w) { w.get("spin").gotoAndStop(4); },
         {Rect::of(500, 50, 510, 60), Rect::of(530, 50, 540, 60)}, 300},
        {"raised below to above", [](Stroked& w) { w.stage->root().raise(w.get("a")); }, {Rect::of(100, 100, 200, 200)}, 2e4},
        {"taken off", [](Stroked& w) { w.stage->root().remove(w.get("b")); }, {Rect::of(150, 150, 250, 250)}, 1e4},
        {"a button pushed in", [](Stroked& w) { w.get("ring").pressedTicks = 2; }, {Rect::of(600, 300, 700, 400)}, 2e4},
        // A stroke growing reports the new segment, not the whole drawing.
        {"a stroke grown", [](Stroked& w) { w.layer->lineTo({400, 320}); }, {Rect::of(395, 295, 405, 325)}, 600},
        {"strokes cleared", [](Stroked& w) { w.layer->clear(); }, {Rect::of(295, 295, 405, 305)}, 2e3},
    };
    for (auto& c : cases) {
        Stroked w;
        eng::Damage damage;
        EXPECT_TRUE(damage.update(w.stage->root()).all) << c.what;  // the first frame is everything
        for (int i = 0; i < 3; ++i) w.stage->tick();
        EXPECT_TRUE(damage.update(w.stage->root()).none()) << c.what << ": a still stage";
        c.change(w);
        auto got = damage.update(w.stage->root());
        EXPECT_FALSE(got.all) << c.what;
        double area = 0;
        for (auto& r : got.rects) area += r.width() * r.height();
        for (auto& want : c.touched) EXPECT_TRUE(covers(got.rects, want)) << c.what << ": " << show(got.rects);
        EXPECT_LE(area, c.most) << c.what << ": " << show(got.rects);
        EXPECT_TRUE(damage.update(w.stage->root()).none()) << c.what << ": reported twice";
    }
}

TEST(Damage, DrawingOnlyTheChangedPixelsGivesTheFrameAWholeRedrawGives) {
    // A window of the stage's shape at a scale with fractions, and one with bars beside it.
    for (auto [w, h] : {std::pair{1000, 600}, std::pair{1100, 480}}) {
        Stroked world;
        cairo_surface_t* kept = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        eng::Renderer partial, full;
        eng::Damage damage;
        double k = std::min(w / 800.0, h / 480.0), ox = std::round((w - 800 * k) / 2), oy = std::round((h - 480 * k) / 2);
        std::vector<std::function<void()>> steps = {
            [] {},
            [&] { world.get("a").x += 7.3; },
            [&] { world.get("b").y -= 40; world.get("b").rotation = 20; },
            [&] { world.stage->root().raise(world.get("a")); },
            [&] { world.get("spin").gotoAndPlay(1); for (int i = 0; i < 3; ++i) world.stage->tick(); },
            [&] { world.layer->lineTo({60, 470}); world.layer->lineTo({-40, 470}); },
            [&] { world.get("hills").x -= 25; },           // reaches into the bars
            [&] { world.get("a").x = -30; world.get("a").alpha = 0.6; },  // over the stage's edge
            [&] { world.get("b").visible = false; world.layer->clear(); },
            [&] { world.get("fondo").y = 3; },             // the backdrop itself moves
        };
        for (size_t i = 0; i < steps.size(); ++i) {
            steps[i]();
            auto rects = eng::toPixels(damage.update(world.stage->root()), k, ox, oy, w, h, 800, 480);
            cairo_t* cr = cairo_create(kept);
            partial.paintStage(cr, world.stage->root(), w, h, 800, 480, 0x2B2B3A, &rects);
            cairo_destroy(cr);
            cr = cairo_create(whole);
            full.paintStage(cr, world.stage->root(), w, h, 800, 480, 0x2B2B3A);
            cairo_destroy(cr);
            int differ = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) differ += !near(pixel(kept, x, y), pixel(whole, x, y));
            EXPECT_EQ(differ, 0) << w << "x" << h << " after step " << i;
        }
        cairo_surface_destroy(kept);
        cairo_surface_destroy(whole);
    }
}

TEST(Damage, TheBarsCarryTheBackdropOnAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(World&)> change;
        bool bleeds;
    } cases[] = {{"a backdrop", [](World& w) { w.get("b").x = -50; w.get("b").y = 100; }, true},
                 {"a tinted backdrop", [](World& w) { w.get("fondo").tint = 0xFF0000; }, false},
                 {"no backdrop", [](World& w) { w.get("fondo").visible = false; }, false}};
    for (auto& c : cases) {
        World w(kScene);
        w.stage->timeline().gotoAndStop(1);
        c.change(w);
        // 1200 x 480: the stage at scale 1 with 200 px bars on each side.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1200, 480);
        cairo_t* cr = cairo_create(s);
        eng::Renderer r;
        r.paintStage(cr, w.stage->root(), 1200, 480, 800, 480, 0x2B2B3A);
        cairo_destroy(cr);
        if (c.bleeds) {
            EXPECT_EQ(pixel(s, 20, 100), 0x8FD3F4u) << "sky, carried on";
            EXPECT_EQ(pixel(s, 1180, 440), 0xA86F3Du) << "ground, carried on without its edge's outline";
            EXPECT_EQ(pixel(s, 20, 330), 0x4FA65Au) << "the hills, drawn as far as they reach";
            EXPECT_EQ(pixel(s, 150, 250), 0x8FD3F4u) << "a square parked off the stage stays unseen";
            EXPECT_EQ(pixel(s, 170, 150), 0xFF0000u) << "a square partly on the stage is drawn whole";
            EXPECT_EQ(pixel(s, 200 + 150, 150), 0xFF0000u) << "the stage itself";
        } else {
            EXPECT_EQ(pixel(s, 20, 100), 0x2B2B3Au) << c.what;
            EXPECT_EQ(pixel(s, 1180, 440), 0x2B2B3Au) << c.what;
        }
        cairo_surface_destroy(s);
    }
}

// Below the stage, the ground goes on as the drawing that covers the stage's whole bottom edge
// paints it there, not as the sky behind it.
TEST(Damage, ABarCarriesOnTheDrawingThatCoversItsSide) {
    World w(kScene);
    w.stage->timeline().gotoAndStop(1);
    w.get("hills").y = 120;  // now along the whole bottom edge, above the ground
    // 800 x 720: the stage at scale 1 with 120 px bars above and below.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 720);
    cairo_t* cr = cairo_create(s);
    eng::Renderer r;
    r.paintStage(cr, w.stage->root(), 800, 720, 800, 480, 0x2B2B3A);
    cairo_destroy(cr);
    EXPECT_EQ(pixel(s, 400, 700), 0x4FA65Au) << "the hills, carried on below";
    EXPECT_EQ(pixel(s, 400, 20), 0x8FD3F4u) << "the sky, carried on above";
    cairo_surface_destroy(s);
}

TEST(Damage, TheStageIsStillOnlyWhenATickWouldChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(World&)> change;
        bool still;
    } cases[] = {
        {"at rest", [](World&) {}, true},
        {"a clip plays", [](World& w) { w.get("spin").play(); }, false},
        {"the timeline plays", [](World& w) { w.stage->timeline().gotoAndPlay(1); }, false},
        {"a tick handler", [](World& w) { w.stage->addTick("t", [] {}); }, false},
        {"a button eases back", [](World& w) { w.get("ring").pressedTicks = 1; }, false},
        {"the pointer is down", [](World& w) { w.stage->press({5, 5}); }, false},
        {"a one-frame clip told to play", [](World& w) { w.get("a").play(); }, true},
    };
    for (auto& c : cases) {
        World w(kScene);
        std::vector<std::string> log;
        w.trace.setSink([&](const std::string& l) { log.push_back(l); });
        w.stage->timeline().gotoAndStop(1);
        c.change(w);
        EXPECT_EQ(w.stage->still(), c.still) << c.what;
    }
    // Still ticks are only counted: the trace stamps what happens next with the right tick.
    World w(kScene);
    std::vector<std::string> log;
    w.trace.setSink([&](const std::string& l) { log.push_back(l); });
    w.stage->timeline().gotoAndStop(1);
    w.stage->passStill(240);
    EXPECT_EQ(w.stage->ticks(), 240u);
    w.stage->trace().line("later");
    EXPECT_EQ(log.back(), "@240 later");
}

TEST(Damage, ThingsMovingApartAreDrawnAsTheirOwnPixelsNotTheBoxAroundThemAll) {
    // Ten columns moving up a little, side by side with gaps: each old and new place overlap.
    eng::Changes c;
    for (int i = 0; i < 10; ++i) {
        double x = 40 + 70 * i, y = 60 + 25 * i;
        c.rects.push_back(Rect::of(x, y, x + 50, y + 100));
        c.rects.push_back(Rect::of(x, y - 4, x + 50, y + 96));
    }
    // A chain of boxes each overlapping the next, stepping down the stage.
    for (int i = 0; i < 6; ++i) c.rects.push_back(Rect::of(20 + 60 * i, 300 + 20 * i, 100 + 60 * i, 340 + 20 * i));
    const int w = 1600, h = 960;  // the stage at twice its size
    auto rects = eng::toPixels(c, 2, 0, 0, w, h, 800, 480, 2);
    ASSERT_FALSE(rects.size() == 1 && rects[0].w == w && rects[0].h == h) << "the whole window";
    std::vector<unsigned char> drawn(size_t(w) * h, 0);
    for (auto& r : rects)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                ASSERT_EQ(drawn[size_t(y) * w + size_t(x)], 0) << "drawn twice at " << x << "," << y;
                drawn[size_t(y) * w + size_t(x)] = 1;
            }
    // Every changed pixel is drawn, and little besides.
    double changed = 0;
    std::vector<unsigned char> want(size_t(w) * h, 0);
    for (auto& r : c.rects)
        for (int y = std::max(0, int(2 * r.top) - 2); y < std::min(h, int(2 * r.bottom) + 2); ++y)
            for (int x = std::max(0, int(2 * r.left) - 2); x < std::min(w, int(2 * r.right) + 2); ++x)
                want[size_t(y) * w + size_t(x)] = 1;
    double extra = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        changed += want[i];
        if (want[i]) {
            ASSERT_TRUE(drawn[i]) << "a changed pixel left out at " << i % size_t(w) << "," << i / size_t(w);
        }
        extra += drawn[i] && !want[i];
    }
    EXPECT_LT(extra, 0.1 * changed) << "pixels drawn that did not change";
    // Shown in a few rectangles that hold them all.
    auto shown = eng::coarse(rects, 16);
    EXPECT_LE(shown.size(), 16u);
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (!drawn[i]) continue;
        int x = int(i % size_t(w)), y = int(i / size_t(w));
        ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), [&](auto& r) {
            return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        })) << "not shown at " << x << "," << y;
    }
}
