// SPDX-License-Identifier: GPL-3.0-or-later
// Key screens rendered headless and compared with the pictures kept in tests/pictures, with a
// tolerance, so a change to the art or the renderer shows. VOCALES_UPDATE_PICTURES=1 rewrites
// the kept pictures (look at them before committing).
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Harness.hpp"

using vocales::test::freshDir;
using vocales::test::play;

namespace {

struct Shot {
    const char* name;
    const char* script;  // ends on the screen to check
};

const Shot kShots[] = {
    {"intro", "tick 14\n"},
    {"styleselect", "tick 25\n"},
    {"settings", "tick 25\ntap BtConfig\n"},
    {"menu1", "tick 25\ntap moldeMayusculaBT\ntick 10\n"},
    {"menu2", "tick 25\ntap moldeMayusculaBT\ntick 10\ntap SiguienteMenuBT\ntick 12\n"},
    {"airplane", "tick 25\ntap moldeMayusculaBT\ntap VueloBT\ntick 40\npress vueloRIBT\ntick 4\n"},
    {"balloons", "tick 25\ntap moldeMayusculaBT\ntick 10\ntap globosBT\ntick 40\ntap GloboAzulBT\ntick 3\n"},
    {"memory1", "tick 25\ntap moldeMayusculaBT\ntap SiguienteMenuBT\ntap MemoriaBT\ntap TarjetaA1BT\ntick 4\ntap TarjetaA2BT\ntick 12\ntap TarjetaO1BT\ntick 3\n"},
    {"memory2", "tick 25\ntap moldeMayusculaBT\ntap SiguienteMenuBT\ntap MemoriaBT\ntap MasMemoriaBT\ntap TarjetaN2Avion1BT\ntick 4\ntap TarjetaN2Avion2BT\ntick 12\ntap TarjetaN2E1BT\ntick 4\ntap TarjetaN2Isla1BT\ntick 3\n"},
    {"tracing", "tick 25\ntap moldeMayusculaBT\ntap DibujaBT\ntick 12\n"},
    {"puzzle", "tick 25\ntap moldeMayusculaBT\ntap SiguienteMenuBT\ntap RompeBT\ntick 2\n"},
};

struct Difference {
    double mean = 0;       // mean absolute difference per channel, 0..255
    double farShare = 0;   // share of pixels off by more than 48 in some channel
    std::string problem;
};

Difference compare(const std::string& a, const std::string& b) {
    Difference d;
    cairo_surface_t* x = cairo_image_surface_create_from_png(a.c_str());
    cairo_surface_t* y = cairo_image_surface_create_from_png(b.c_str());
    if (cairo_surface_status(x) || cairo_surface_status(y)) {
        d.problem = "cannot read " + (cairo_surface_status(x) ? a : b);
    } else if (cairo_image_surface_get_width(x) != cairo_image_surface_get_width(y) ||
               cairo_image_surface_get_height(x) != cairo_image_surface_get_height(y)) {
        d.problem = "sizes differ";
    } else {
        int w = cairo_image_surface_get_width(x), h = cairo_image_surface_get_height(x);
        const unsigned char* p = cairo_image_surface_get_data(x);
        const unsigned char* q = cairo_image_surface_get_data(y);
        int sp = cairo_image_surface_get_stride(x), sq = cairo_image_surface_get_stride(y);
        double sum = 0;
        long far = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                int worst = 0;
                for (int c = 0; c < 3; ++c) {
                    int v = std::abs(int(p[j * sp + i * 4 + c]) - int(q[j * sq + i * 4 + c]));
                    sum += v;
                    worst = std::max(worst, v);
                }
                far += worst > 48;
            }
        d.mean = sum / (double(w) * h * 3);
        d.farShare = double(far) / (double(w) * h);
    }
    cairo_surface_destroy(x);
    cairo_surface_destroy(y);
    return d;
}

}  // namespace

TEST(Pictures, KeyScreensLookAsKept) {
    std::string dir = freshDir("pictures");
    bool update = std::getenv("VOCALES_UPDATE_PICTURES") != nullptr;
    std::string kept = std::string(FIXTURES) + "/../pictures/";
    for (auto& s : kShots) {
        std::string out = (update ? kept : dir + "/") + s.name + ".png";
        auto r = play(std::string(s.script) + "screenshot " + out + "\n");
        ASSERT_EQ(r.exit, 0) << s.name << ": " << r.err;
        if (update) continue;
        auto d = compare(out, kept + s.name + ".png");
        EXPECT_TRUE(d.problem.empty()) << s.name << ": " << d.problem;
        EXPECT_LT(d.mean, 1.5) << s.name << " differs from the kept picture; see " << out;
        EXPECT_LT(d.farShare, 0.005) << s.name << " differs from the kept picture; see " << out;
    }
}

TEST(Pictures, TheComparisonSeesAChange) {
    // A screen against a different screen must fail the tolerance used above.
    std::string dir = freshDir("pictures-change");
    auto r = play(std::string("tick 25\nscreenshot ") + dir + "/a.png\ntap BtConfig\nscreenshot " + dir + "/b.png\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    auto d = compare(dir + "/a.png", dir + "/b.png");
    EXPECT_GT(d.farShare, 0.005);
}
