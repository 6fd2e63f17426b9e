// SPDX-License-Identifier: GPL-3.0-or-later
// Key screens rendered headless and compared with the pictures kept in tests/pictures, with a
// tolerance, so a change to the art or the renderer shows. VOCALES_UPDATE_PICTURES=1 rewrites
// the kept pictures (look at them before committing).
#include <cstdlib>

#include "Harness.hpp"
#include "tests/Pixels.hpp"

using vocales::test::comparePng;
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
        auto d = comparePng(out, kept + s.name + ".png", 48);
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
    auto d = comparePng(dir + "/a.png", dir + "/b.png", 48);
    EXPECT_GT(d.farShare, 0.005);
}
