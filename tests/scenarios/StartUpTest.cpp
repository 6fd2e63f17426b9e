// SPDX-License-Identifier: GPL-3.0-or-later
// Launch: the opening, the music start, the style screen, and the app lifecycle.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Harness.hpp"

using vocales::test::kToMenu;
using vocales::test::kToStyle;
using vocales::test::play;

// Runs the game through scripts handed to play and compares the exit code, error text and trace it
// returns, from the opening up to the driver's own complaints. Trace lines begin with "@" and the
// tick they belong to, so an exact string pins both what happened and when. Exit is 0 for a script
// that runs through, 2 for a script error and 1 for art that cannot be loaded. Tests that need a
// second launch or damaged art pass play a data folder or an assets folder of their own.
TEST(StartUp, OpeningThenMusicThenTheStyleScreen) {
    auto r = play(kToStyle);
    ASSERT_EQ(r.exit, 0) << r.err;
    std::vector<std::string> expected = {
        "@0 store DatosUser open",
        "@0 banner show placeholder-banner 320x50 bottom-center",
        "@0 goto Intro 1:1",
        "@24 goto MusicStart 1:49",
        "@24 store volumen open",
        "@24 store volumen write visits=2",
        "@24 store volumen close",
        "@24 music start level=2 volume=0.3 balance=0 loops=9999",
        "@25 goto StyleSelect 1:50",
    };
    // Comparing the whole vector also fails on an extra or reordered line: volumen must be written
    // and closed before the music starts.
    EXPECT_EQ(r.trace, expected);
}

TEST(StartUp, PressesDuringTheOpeningDoNothing) {
    // Presses all over the stage while the opening plays: the trace is the same as without them.
    std::string script;
    // One round per tick of the opening. x runs from 40 to 730 and y cycles from 60 to 410, while
    // the release is at y 240, so no press ends where it began.
    for (int t = 0; t < 24; ++t) {
        script += "press " + std::to_string(40 + t * 30) + " " + std::to_string(60 + (t % 8) * 50) + "\n";
        script += "release " + std::to_string(40 + t * 30) + " 240\ntick\n";
    }
    // The loop used 24 ticks; this is the 25th, which brings the style screen.
    script += "tick\ndump SalirselectextBT\n";
    auto r = play(script);
    ASSERT_EQ(r.exit, 0) << r.err;
    // Nine launch lines plus the one dump; a press that caused any traced effect would add to
    // them.
    EXPECT_EQ(r.trace.size(), 10u) << r.text();
    EXPECT_EQ(r.trace[8], "@25 goto StyleSelect 1:50");
}

TEST(StartUp, NamesOnTheOpeningAreNotControls) {
    // BtConfig can be tapped on the style screen, but three ticks in the opening is still showing,
    // and names are looked up on the current screen.
    auto r = play("tick 3\ntap BtConfig\n");
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.err, "script:2: no BtConfig on this screen\n");
}

TEST(StartUp, LeavingTheForegroundOrADeviceKeyQuits) {
    struct Case {
        const char* event;
        bool quits;
    } cases[] = {{"deactivate", true}, {"key back", true}, {"key home", true}, {"key other", false},
                 {"activate", false}};
    for (auto& c : cases) {
        // The tick between the event and the echo separates the outcomes: a run that goes on logs
        // the echo at 26, and one that quit at 25 never gets there.
        auto r = play(std::string(kToMenu) + "tap AprenderBT\n" + c.event + "\ntick\necho after\n");
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(r.has("@25 quit"), c.quits) << c.event << "\n" << r.text();
        EXPECT_EQ(r.has("@26 echo after"), !c.quits) << c.event;  // nothing runs after a quit
        if (std::string(c.event) == "activate") {
            EXPECT_TRUE(r.has("@25 keep-awake"));
        }
    }
}

TEST(StartUp, QuittingWritesTheMusicLevelNotYetClosed) {
    // A level picked on the settings screen and then a back key, before the close button.
    auto r = play(std::string(kToStyle) + "tap BtConfig\ntap BTvoltres\nkey back\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    // The second launch gets the folder the first one left, so only what reached the disk before
    // the quit can show.
    auto again = play(std::string(kToStyle), 1, r.dataDir);
    EXPECT_TRUE(again.has("@24 music start level=4 volume=1 balance=0 loops=9999")) << again.text();
}

TEST(StartUp, DriverScriptErrorsExitTwoWithTheLine) {
    struct Case {
        std::string script;
        std::string err;
    } cases[] = {
        {"tick\nfly away\n", "script:2: unknown command: fly\n"},
        {"tick x\n", "script:1: tick needs a whole number of ticks: x\n"},
        {"tick -3\n", "script:1: tick needs a whole number of ticks: -3\n"},
        {"press 10 20 30\n", "script:1: press needs X Y or one NAME\n"},
        {"tick 25\n\n# comment\ntap Nobody\n", "script:4: no Nobody on this screen\n"},
        {"tick 25\ntap AprenderBT\n", "script:2: no AprenderBT on this screen\n"},
        {"tick 25\ntap moldeMayusculaBT\ntap AtrasMenuBT\n", ""},  // parked off the stage but shown: fine
        {"tick 25\ntap moldeMayusculaBT\ntap fondo\n", "script:3: no fondo on this screen\n"},
        {"tick 25\ndrag BtConfig sideways\n", "script:2: drag NAME to X Y, or drag NAME onto OTHER\n"},
        {"tick 25\ntap letra\n", "script:2: ambiguous name letra on this screen\n"},
        {"tick 25\nkey escape\n", "script:2: unknown key: escape\n"},
        // Far points are fine, up to a drag that would take billions of moves.
        {"release 1e6 -1e6\nmove -1000000 0.5\n", ""},
        {"tick 25\ndrag moldeMayusculaBT to 1e10 1e10\n", "script:2: a point goes at most 1000000 either way: 1e10 1e10\n"},
        {"move 0 -1000000.5\n", "script:1: a point goes at most 1000000 either way: 0 -1000000.5\n"},
    };
    for (auto& c : cases) {
        auto r = play(c.script);
        EXPECT_EQ(r.exit, c.err.empty() ? 0 : 2) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

TEST(StartUp, DriverPressOnAHiddenOrCoveredNameIsAnError) {
    auto r = play(std::string(kToStyle) + "tap BtConfig\ntap selectorVolumen1\n");
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.err, "script:3: selectorVolumen1 is hidden\n");
    // The indicator of level 2 stands under... nothing: it is shown and can be pressed, it just does nothing.
    auto ok = play(std::string(kToStyle) + "tap BtConfig\ntap selectorVolumen2\ndump selectorVolumen2\n");
    EXPECT_EQ(ok.exit, 0) << ok.err;
    // The first 53 characters end at visible=1, which leaves position and box out of the
    // comparison.
    EXPECT_EQ(ok.dump("selectorVolumen2").substr(0, 53), "@25 dump selectorVolumen2 frame=1 playing=0 visible=1");
}

TEST(StartUp, DriverDumpAndStoreLines) {
    // The same key is read before and after a style is picked: absent first, then 1.
    auto r = play(std::string(kToStyle) + "dump BtConfig\nstore DatosUser tipoletra\ntap cartaMinusculaBT\n"
                                          "store DatosUser tipoletra\nstore volumen visits\necho hola  mundo\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.dump("BtConfig"),
              "@25 dump BtConfig frame=1 playing=0 visible=1 x=740 y=60 tint=none box=694,14,786,106 point=740,60");
    EXPECT_TRUE(r.has("@25 store-value DatosUser tipoletra absent"));
    EXPECT_TRUE(r.has("@25 store-value DatosUser tipoletra=1"));
    EXPECT_TRUE(r.has("@25 store-value volumen visits=2"));
    EXPECT_TRUE(r.has("@25 echo hola  mundo"));
}

TEST(StartUp, MissingOrBrokenArtStopsWithOneMessageNamingTheFile) {
    namespace fs = std::filesystem;
    struct Case {
        const char* file;
        const char* bytes;  // nullptr: the file is removed
        const char* says;
    } cases[] = {
        {"ui/home.svg", nullptr, "art file missing: "},
        {"ui/exit.svg", "<svg this is not", "art file broken: "},
        {"backdrops/menu.svg", "", "art file broken: "},
    };
    for (auto& c : cases) {
        // fs::copy without an overwrite option throws on a file that already exists, so each case
        // needs an empty folder.
        std::string dir = vocales::test::freshDir("broken-art");
        fs::copy(std::string(ASSETS) + "/art", dir + "/art", fs::copy_options::recursive);
        fs::create_directories(dir + "/Sonidos");
        // An empty string is not nullptr: menu.svg is cut to zero bytes and counts as broken, not
        // missing.
        if (c.bytes) std::ofstream(dir + "/art/" + c.file, std::ios::trunc) << c.bytes;
        else fs::remove(dir + "/art/" + c.file);
        auto r = play("tick 30\n", 1, {}, dir);
        EXPECT_EQ(r.exit, 1) << c.file;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
        // One newline means one message.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}
