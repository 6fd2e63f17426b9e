// SPDX-License-Identifier: GPL-3.0-or-later
// Big windows: a frame painted in bands on several threads, with its bars stretched by hand,
// gives the pixels one cairo context gives, on every kind of screen and window shape, whole and
// when only what changed is drawn.
#include <cairo.h>

#include <cmath>
#include <cstring>

#include "Harness.hpp"
#include "engine/draw/Damage.hpp"
#include "engine/draw/Render.hpp"
#include "screens/dragdrop/Puzzle.hpp"

using vocales::Screen;
using vocales::test::Live;

namespace {

// One way of drawing frames: into plain pixels (bands, bars by hand), or into the same pixels
// seen through a sub-surface, which only cairo may draw on (one thread, cairo's own bars).
struct Way {
    int w, h;
    bool plain;
    bool changesOnly;
    cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_t* target = plain ? cairo_surface_reference(pixels) : cairo_surface_create_for_rectangle(pixels, 0, 0, w, h);
    eng::Renderer r;
    eng::Damage damage;
    Way(int width, int height, bool plainPixels, bool changes)
        : w(width), h(height), plain(plainPixels), changesOnly(changes) {
        if (!plain) r.setBands(1);
    }
    ~Way() {
        cairo_surface_destroy(target);
        cairo_surface_destroy(pixels);
    }
    Way(const Way&) = delete;
    Way& operator=(const Way&) = delete;

    void paint(const eng::Node& root, double stageW, double stageH) {
        double k = std::min(w / stageW, h / stageH);
        double ox = std::round((w - stageW * k) / 2), oy = std::round((h - stageH * k) / 2);
        auto rects = eng::toPixels(damage.update(root), k, ox, oy, w, h, stageW, stageH);
        cairo_t* cr = cairo_create(target);
        r.paintStage(cr, root, w, h, stageW, stageH, 0x2B2B3A, changesOnly ? &rects : nullptr);
        cairo_destroy(cr);
    }
    // Pixels unlike the other's (RGB only: an RGB24 pixel's top byte means nothing).
    int differ(const Way& o) const {
        cairo_surface_flush(pixels);
        cairo_surface_flush(o.pixels);
        int n = 0;
        for (int y = 0; y < h; ++y) {
            auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(pixels) +
                                                        y * cairo_image_surface_get_stride(pixels));
            auto* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(o.pixels) +
                                                        y * cairo_image_surface_get_stride(o.pixels));
            for (int x = 0; x < w; ++x) n += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF);
        }
        return n;
    }
};

struct Scene {
    const char* what;
    Screen screen;
    std::function<void(Live&)> play;  // a few frames' worth: moved, turned, drawn on
};

}  // namespace

TEST(BigFrames, BandsAndHandMadeBarsDrawWhatOneContextDraws) {
    const Scene scenes[] = {
        {"the menu, its hills past the stage", Screen::MainMenu, [](Live& l) { l.ticks(3); }},
        {"balloons rising out of the stage", Screen::Balloons, [](Live& l) { l.ticks(6); }},
        {"the aeroplane turning", Screen::Airplane,
         [](Live& l) {
             l.game->stage.press(l.pointOf("vueloRIBT"));
             l.ticks(4);
         }},
        {"a letter traced", Screen::Tracing,
         [](Live& l) {
             static double a = 0;
             a += 0.7;
             l.game->stage.move({400 + 200 * std::cos(a), 240 + 90 * std::sin(a)});
             l.ticks(1);
         }},
        {"memory cards turning", Screen::Memory1, [](Live& l) { l.tap("TarjetaA1BT"); l.ticks(3); }},
        {"a puzzle piece dragged", Screen::Puzzle,
         [](Live& l) {
             auto& s = l.game->stage;
             s.move({s.pointer().x - 37, s.pointer().y + 11});
             l.ticks(1);
         }},
    };
    // Wide and tall windows have bars on two sides; 4K is where bands pay.
    const std::pair<int, int> sizes[] = {{1920, 1080}, {2560, 1080}, {1080, 1920}, {3840, 2160}};
    for (auto& scene : scenes) {
        Live live;
        live.ticks(25);
        live.game->main->go(scene.screen);
        live.ticks(20);
        auto& stage = live.game->stage;
        if (scene.screen == Screen::Tracing) stage.press({400, 240});
        if (scene.screen == Screen::Puzzle)
            stage.press(live.pointOf(vocales::Puzzle::pieceName(live.game->main->puzzle.vecR.front(), 5)));
        for (auto [w, h] : sizes) {
            Way bands(w, h, true, false), one(w, h, false, false);
            Way bandsChanges(w, h, true, true), oneChanges(w, h, false, true);
            for (int frame = 0; frame < 3; ++frame) {
                if (frame > 0) scene.play(live);
                for (Way* way : {&bands, &one, &bandsChanges, &oneChanges})
                    way->paint(stage.root(), stage.width(), stage.height());
                EXPECT_EQ(bands.differ(one), 0) << scene.what << ", " << w << "x" << h << ", frame " << frame;
                EXPECT_EQ(bandsChanges.differ(oneChanges), 0)
                    << scene.what << ", " << w << "x" << h << ", changes only, frame " << frame;
            }
        }
        if (stage.pointerDown()) stage.release(stage.pointer());
    }
}
