// SPDX-License-Identifier: GPL-3.0-or-later
// The letter-style choice and the music level, and the two stores behind them.
#include <fstream>

#include "Harness.hpp"

using vocales::test::freshDir;
using vocales::test::kToStyle;
using vocales::test::play;

// Runs one script per button. Each must write its own number, 1 to 4, under tipoletra, and the
// order of the trace lines is part of the check.
TEST(Settings, StyleSelectEachButtonWritesAndFlushesItsStyleBeforeTheMenu) {
    struct Case {
        const char* button;
        int style;
    } cases[] = {{"cartaMinusculaBT", 1}, {"moldeMayusculaBT", 2}, {"MoldeMinusculaBT", 3}, {"cartaMayusculaBT", 4}};
    for (auto& c : cases) {
        auto r = play(std::string(kToStyle) + "tap " + c.button + "\nstore DatosUser tipoletra\n");
        ASSERT_EQ(r.exit, 0) << r.err;
        // The write is found by its text, and the two lines right after it must be the flush and
        // the jump to the menu. Anything traced between them fails the test, so the style is
        // flushed before the menu can open.
        auto w = r.index("@25 store DatosUser write tipoletra=" + std::to_string(c.style));
        ASSERT_TRUE(w) << r.text();
        EXPECT_EQ(r.trace[*w + 1], "@25 store DatosUser flush");
        EXPECT_EQ(r.trace[*w + 2], "@25 goto MainMenu 2:1");
        EXPECT_TRUE(r.has("@25 store-value DatosUser tipoletra=" + std::to_string(c.style)));
    }
}

// Picks style 4, returns from the menu to the style screen with tipodetextBT, then quits. The
// second launch gets the same data directory, so style 4 is already stored, yet the run must still
// stop at StyleSelect rather than go on to the menu.
TEST(Settings, StyleSelectExitQuitsAndTheStyleIsAskedAgainNextLaunch) {
    auto r = play(std::string(kToStyle) + "tap cartaMayusculaBT\ntap tipodetextBT\ntap SalirselectextBT\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.trace.back(), "@25 quit");
    auto next = play(kToStyle, 1, r.dataDir);
    EXPECT_EQ(next.trace.back(), "@25 goto StyleSelect 1:50");
}

namespace {
// What the settings screen shows, as "button/indicator" visibility for the four levels.
std::string shownLevels(const vocales::test::Run& r) {
    std::string s;
    const char* buttons[] = {"BTvolcero", "BTvoluno", "BTvoldos", "BTvoltres"};
    for (int i = 0; i < 4; ++i) {
        bool b = r.dump(buttons[i]).find("visible=1") != std::string::npos;
        // Indicators are numbered from 1, so index 0 pairs BTvolcero with selectorVolumen1.
        bool ind = r.dump("selectorVolumen" + std::to_string(i + 1)).find("visible=1") != std::string::npos;
        s += b && !ind ? 'B' : (!b && ind ? 'I' : '?');
    }
    return s;
}
const char* kDumpLevels =
    "dump BTvolcero\ndump BTvoluno\ndump BTvoldos\ndump BTvoltres\n"
    "dump selectorVolumen1\ndump selectorVolumen2\ndump selectorVolumen3\ndump selectorVolumen4\n";
}  // namespace

TEST(Settings, FirstLaunchIsLevelTwo) {
    auto r = play(std::string(kToStyle) + "tap BtConfig\n" + kDumpLevels);
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(r.has("@24 music start level=2 volume=0.3 balance=0 loops=9999"));
    EXPECT_EQ(shownLevels(r), "BIBB");
}

// Levels 1, 3 and 4 play and show as stored. A number outside 1 to 4, such as 7 or -2, is kept as
// it is: it plays at volume 0.6, like level 3, but lights no indicator, hence "BBBB". Text that is
// no number, or a file that is no store, falls back to level 2.
TEST(Settings, StoredLevelsAndOddValues) {
    struct Case {
        std::string file;
        std::string music;
        std::string shown;
        bool writesDefault;
    } cases[] = {
        {"visits=1\n", "level=1 volume=0 balance=0", "IBBB", false},
        {"visits=3\n", "level=3 volume=0.6 balance=0", "BBIB", false},
        {"visits=4\n", "level=4 volume=1 balance=0", "BBBI", false},
        {"visits=7\n", "level=7 volume=0.6 balance=0", "BBBB", false},
        {"visits=-2\n", "level=-2 volume=0.6 balance=0", "BBBB", false},
        {"visits=tres\n", "level=2 volume=0.3 balance=0", "BIBB", true},
        {std::string("\x89PNG\r\n\x1a\n\0\0", 10), "level=2 volume=0.3 balance=0", "BIBB", true},
    };
    for (auto& c : cases) {
        std::string dir = freshDir("levels");
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the game opens it.
        std::ofstream(dir + "/volumen.store", std::ios::binary) << c.file;
        auto r = play(std::string(kToStyle) + "tap BtConfig\n" + kDumpLevels, 1, dir);
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_TRUE(r.has("@24 music start " + c.music + " loops=9999")) << c.file << r.text();
        // Compared both ways: the fallback must write visits=2, and a numeric level, even an odd
        // one, must not be overwritten by it.
        EXPECT_EQ(r.has("@24 store volumen write visits=2"), c.writesDefault) << c.file;
        EXPECT_EQ(shownLevels(r), c.shown) << c.file;
    }
}

// Goes from level 2 to 4, then 1, then 3. Each tap stops the music first, even when it is already
// stopped; BTvolcero starts nothing afterwards, which is why two stops stand in a row.
TEST(Settings, LevelButtonsRestartOrStopTheMusicAndTheLevelIsKept) {
    auto r = play(std::string(kToStyle) +
                  "tap BtConfig\ntap BTvoltres\ntap BTvolcero\ntap BTvoldos\n" + kDumpLevels + "tap BTsalirdeconfigOK\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    std::vector<std::string> music = r.matching("music");
    EXPECT_EQ(music, (std::vector<std::string>{
                         "@24 music start level=2 volume=0.3 balance=0 loops=9999",
                         "@25 music stop", "@25 music start level=4 volume=1 balance=0 loops=9999",
                         "@25 music stop",
                         "@25 music stop", "@25 music start level=3 volume=0.6 balance=0 loops=9999"}));
    // The dumps ran before the closing tap, so this is the screen as the last level button left
    // it.
    EXPECT_EQ(shownLevels(r), "BBIB");
    EXPECT_EQ(r.matching("store volumen").back(), "@25 store volumen close");
    EXPECT_EQ(r.trace.back(), "@25 goto StyleSelect 1:50");
    // The next launch plays and shows level 3.
    auto next = play(std::string(kToStyle) + "tap BtConfig\n" + kDumpLevels, 1, r.dataDir);
    EXPECT_TRUE(next.has("@24 music start level=3 volume=0.6 balance=0 loops=9999"));
    EXPECT_EQ(shownLevels(next), "BBIB");
}

// Settings opened from the menu closes to StyleSelect, not back to the menu, so a style has to be
// tapped again to get there.
TEST(Settings, FromTheMenuItClosesToTheStyleScreenWithoutTouchingTheMusic) {
    auto r = play(std::string(kToStyle) + "tap moldeMayusculaBT\ntap BtConfig\ntap BTsalirdeconfig\n"
                                          "tap moldeMayusculaBT\ntap tipodetextBT\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.matching("goto"), (std::vector<std::string>{"@0 goto Intro 1:1", "@24 goto MusicStart 1:49",
                                                            "@25 goto StyleSelect 1:50", "@25 goto MainMenu 2:1",
                                                            "@25 goto Settings 1:51", "@25 goto StyleSelect 1:50",
                                                            "@25 goto MainMenu 2:1", "@25 goto StyleSelect 1:50"}));
    // The single music line is the start at launch; opening and closing settings adds neither a
    // stop nor a restart.
    EXPECT_EQ(r.matching("music").size(), 1u);
}
