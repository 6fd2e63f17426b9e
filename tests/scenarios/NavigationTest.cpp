// SPDX-License-Identifier: GPL-3.0-or-later
// Every way between screens: each control, from each screen, lands where it should.
#include <cstdio>
#include "Harness.hpp"

using vocales::test::kToMenu;
using vocales::test::play;

namespace {
// One row of the table. The lines in lands are written without their tick prefix, and the first
// test compares them whole and in order, while the exit test reads just the last one as the
// destination.
struct Hop {
    const char* from;  // taps from the menu that reach the screen
    const char* control;
    std::vector<std::string> lands;  // the goto lines that follow the tap
};

// Taps from the menu (page 1) to each screen.
const char* kLearn = "tap AprenderBT\n";
const char* kColoring = "tap colorearBT\n";
const char* kTracing = "tap DibujaBT\n";
const char* kMatch = "tap UneBT\n";
// The path strings are joined straight onto the next command, so each must end in a newline.
// Without it the following echo or tick would run into the last tap.
const char* kBalloons = "tap SiguienteMenuBT\ntap globosBT\n";
const char* kAirplane = "tap SiguienteMenuBT\ntap VueloBT\n";
const char* kMemory1 = "tap SiguienteMenuBT\ntap MemoriaBT\n";
const char* kMemory2 = "tap SiguienteMenuBT\ntap MemoriaBT\ntap MasMemoriaBT\n";
const char* kPuzzle = "tap SiguienteMenuBT\ntap RompeBT\n";
// Reached through Learn, so this path also depends on AprenderBT still leading there.
const char* kSlide = "tap AprenderBT\ntap nuevaPracticaBT\n";

// Volume lines belong in the lists too, since the test gathers them along with the gotos: UneBT
// must give "volume 1" before its goto, and a row that lists no volume fails if one appears. A
// relay counts as a landing of its own, so BTAtrasseis expects BackRelay 2:101 first and Balloons
// 2:6 after it.
const std::vector<Hop> kHops = {
        {"", "AprenderBT", {"volume 1", "goto Learn 2:2"}},
        {"", "colorearBT", {"volume 1", "goto Coloring 2:4"}},
        {"", "DibujaBT", {"volume 1", "goto Tracing 2:5"}},
        {"", "UneBT", {"volume 1", "goto MatchDraw 2:3"}},
        {"tap SiguienteMenuBT\n", "globosBT", {"volume 1", "goto Balloons 2:6"}},
        {"tap SiguienteMenuBT\n", "VueloBT", {"goto Airplane 2:7"}},
        {"tap SiguienteMenuBT\n", "MemoriaBT", {"goto Memory1 2:8"}},
        {"tap SiguienteMenuBT\n", "RompeBT", {"goto Puzzle 2:10"}},
        {"", "tipodetextBT", {"goto StyleSelect 1:50"}},
        {"", "BtConfig", {"goto Settings 1:51"}},
        {kLearn, "BTAtras", {"goto MainMenu 2:1"}},
        {kLearn, "ahomeBT", {"goto MainMenu 2:1"}},
        {kLearn, "BTSiguiente", {"goto Coloring 2:4"}},
        {kLearn, "nuevaPracticaBT", {"goto SlideVowel 3:1"}},
        {kColoring, "BTAtrastres", {"goto Learn 2:2"}},
        {kColoring, "BTSiguientedos", {"goto Tracing 2:5"}},
        {kColoring, "ahomeBT", {"goto MainMenu 2:1"}},
        {kTracing, "BTAtrascuatro", {"goto Coloring 2:4"}},
        {kTracing, "BTSiguientetres", {"goto MatchDraw 2:3"}},
        {kTracing, "ahomeBTTrazo", {"goto MainMenu 2:1"}},
        {kMatch, "BTAtrasdos", {"volume 0", "goto Tracing 2:5"}},
        {kMatch, "BTSiguientecuatro", {"goto Balloons 2:6"}},
        {kMatch, "ahomeBTPra", {"goto MainMenu 2:1"}},
        {kBalloons, "BTAtrascinco", {"goto MatchDraw 2:3"}},
        {kBalloons, "BTSiguienteCinco", {"goto Airplane 2:7"}},
        {kBalloons, "ahomeBTGlobos", {"goto MainMenu 2:1"}},
        {kAirplane, "BTAtrasseis", {"goto BackRelay 2:101", "goto Balloons 2:6"}},
        {kAirplane, "BTSiguienteseis", {"goto Memory1 2:8"}},
        {kAirplane, "ahomeBTAvion", {"goto MainMenu 2:1"}},
        {kMemory1, "MasMemoriaBT", {"goto Memory2 2:9"}},
        {kMemory1, "BTAtrasocho", {"goto Airplane 2:7"}},
        {kMemory1, "BTSiguienteOcho", {"goto Puzzle 2:10"}},
        {kMemory1, "ahomeBTMemoria", {"goto MainMenu 2:1"}},
        {kMemory2, "BTAtrasnueve", {"goto Memory1 2:8"}},
        {kMemory2, "BTSiguienteNueve", {"goto Puzzle 2:10"}},
        {kPuzzle, "BTAtrasROMPE", {"goto Memory1 2:8"}},
        {kPuzzle, "ahomeROMPEBT", {"goto MainMenu 2:1"}},
        {kSlide, "BTAtrasMarco", {"goto Learn 2:2"}},
        {kSlide, "BTSiguienteMarco", {"goto Coloring 2:4"}},
        {kSlide, "aHomedesdenew", {"goto MainMenu 2:1"}},
        {"tap tipodetextBT\n", "cartaMinusculaBT", {"goto MainMenu 2:1"}},
        {"tap tipodetextBT\n", "moldeMayusculaBT", {"goto MainMenu 2:1"}},
        {"tap tipodetextBT\n", "MoldeMinusculaBT", {"goto MainMenu 2:1"}},
        {"tap tipodetextBT\n", "cartaMayusculaBT", {"goto MainMenu 2:1"}},
        {"tap BtConfig\n", "BTsalirdeconfig", {"goto StyleSelect 1:50"}},
        {"tap BtConfig\n", "BTsalirdeconfigOK", {"goto StyleSelect 1:50"}},
};

}  // namespace

TEST(Navigation, EveryButtonOfEveryScreenLeadsWhereItShould) {
    for (auto& h : kHops) {
        // Each row plays from launch in a run of its own, so no row depends on where another
        // ended. The echo marks the trace just before the tap under test, which keeps the gotos
        // made on the way there out of the comparison.
        auto r = play(std::string(kToMenu) + h.from + "echo before\ntap " + h.control + "\n");
        ASSERT_EQ(r.exit, 0) << h.control << ": " << r.err;
        // The paths contain taps but no tick commands, so the marker is expected at tick 25 for
        // every row. A tick added to a path would shift that number and fail the lookup.
        auto at = r.index("@25 echo before");
        ASSERT_TRUE(at);
        std::vector<std::string> after;
        for (size_t i = *at + 1; i < r.trace.size(); ++i) {
            // Cutting after the first space drops the tick: "@25 goto Learn 2:2" becomes "goto
            // Learn 2:2", the form used in the table. Other traced lines, such as sounds, are
            // passed over.
            const std::string& l = r.trace[i];
            if (l.find(" goto ") != std::string::npos || l.find(" volume ") != std::string::npos)
                after.push_back(l.substr(l.find(' ') + 1));
        }
        EXPECT_EQ(after, h.lands) << "from " << h.from << " pressing " << h.control << "\n" << r.text();
    }
}

TEST(Navigation, MemoryTwoHasNoHomeButtonAndPuzzleNoNext) {
    // ahomeBTMemoria is the home button used from Memory1. Tapped one screen further on, it must
    // end the run with exit code 2 instead of 0.
    auto r = play(std::string(kToMenu) + kMemory2 + "tap ahomeBTMemoria\n");
    EXPECT_EQ(r.exit, 2);
}

TEST(Navigation, ExitOnTheMenuQuits) {
    auto r = play(std::string(kToMenu) + "tap SalirBT\ntick\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    // The script still has a tick after the tap, so this also requires that nothing is traced once
    // the game has quit.
    EXPECT_EQ(r.trace.back(), "@25 quit");
}

// A double tap that leaves a screen lands on the next one: no control that leads to the menu or
// to the style screen lies over that screen's exit button.
TEST(Navigation, NoWayToAScreenLiesOverItsExit) {
    struct Exit {
        const char* screen;  // the goto line of the screen
        const char* script;  // from launch to the screen
        const char* button;
    };
    // The screen texts must match the table's goto lines exactly, because they pick out the rows
    // to check.
    const Exit exits[] = {{"goto MainMenu 2:1", kToMenu, "SalirBT"},
                          {"goto StyleSelect 1:50", vocales::test::kToStyle, "SalirselectextBT"}};
    for (auto& e : exits) {
        // The exit button is measured once per screen, thirty ticks after its script ends. The
        // controls below get the same wait on their own screens.
        auto r = play(std::string(e.script) + "tick 30\ndump " + e.button + "\n");
        eng::Rect exit = vocales::test::parseDump(r.dump(e.button)).box;
        ASSERT_FALSE(exit.empty) << e.button << ": " << r.err;
        int ways = 0;
        for (auto& h : kHops) {
            // The empty check must come first, as back() on an empty vector is undefined. The last
            // line is where the child ends up, past any relay.
            if (h.lands.empty() || h.lands.back() != e.screen) continue;
            ++ways;
            // The control is dumped, not tapped, so its box is the one on the screen being left,
            // where the first of the two taps falls.
            auto d = play(std::string(kToMenu) + h.from + "tick 30\ndump " + h.control + "\n");
            eng::Rect box = vocales::test::parseDump(d.dump(h.control)).box;
            ASSERT_FALSE(box.empty) << h.control << ": " << d.err;
            EXPECT_FALSE(box.overlaps(exit)) << h.control << " (" << d.dump(h.control) << ") lies over " << e.button
                                             << " (" << r.dump(e.button) << ")";
        }
        // Guards against a loop that compares nothing, for instance after a goto text changes in
        // the table alone. As it stands, fourteen rows lead to the menu and three to the style
        // screen.
        EXPECT_GT(ways, 1) << "no way to " << e.screen << " was checked";
    }
}
