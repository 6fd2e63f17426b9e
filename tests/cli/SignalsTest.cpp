// SPDX-License-Identifier: GPL-3.0-or-later
// Signals that end the game write the level picked on the settings screen and not yet closed,
// then quit as the window's close does; a trace reader that goes away is one of them. A script
// cut short by its pipe stops at the cut line.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Process.hpp"

namespace fs = std::filesystem;

namespace {

fs::path freshData(const std::string& tag) { return vocales::test::freshDir(tag); }

std::string held(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The game's own quit is the last thing it says.
bool endsInQuit(const std::string& trace) {
    const std::string q = " quit\n";
    return trace.size() > q.size() && trace.compare(trace.size() - q.size(), q.size(), q) == 0;
}

// Level 4 picked on the settings screen, which stays open.
const char* kPickLevel = "tick 25\ntap BtConfig\ntap BTvoltres\necho picked\n";

}  // namespace

TEST(Signals, HeadlessAnySignalOrAGoneTraceReaderWritesTheLevelAndQuits) {
    struct Case {
        const char* what;
        int sig;  // 0: the trace's reader goes away instead
    } cases[] = {
        {"hang-up", SIGHUP}, {"interrupt", SIGINT}, {"quit", SIGQUIT}, {"terminate", SIGTERM}, {"reader gone", 0},
    };
    for (auto& c : cases) {
        fs::path data = freshData("signal");
        vocales::test::Live game(VOCALES_EXE, {{"--headless", "--seed", "1", "--data-dir", data.string()},
                                               vocales::test::sanitizerEnv()});
        game.write(kPickLevel);
        ASSERT_TRUE(game.waitFor(" echo picked\n")) << c.what << ": " << game.seen;
        EXPECT_EQ(held(data / "volumen.store").find("visits=4"), std::string::npos) << c.what << ": kept too soon";
        if (c.sig) {
            ::kill(game.pid, c.sig);
        } else {
            game.closeTrace();
            game.write("echo anyone there\n");
        }
        EXPECT_EQ(game.status(), 0) << c.what << ": " << game.seen;
        EXPECT_NE(held(data / "volumen.store").find("\nvisits=4\n"), std::string::npos) << c.what;
        if (c.sig) {
            EXPECT_NE(game.seen.find(" store volumen write visits=4\n"), std::string::npos) << c.what;
            EXPECT_TRUE(endsInQuit(game.seen)) << c.what << ": " << game.seen;
        }
        fs::remove_all(data);
    }
}

// The window, on SDL's offscreen driver (chosen on purpose): hang-up, quit and a broken pipe end
// it as terminate does, through the game's own quit.
TEST(Signals, TheWindowQuitsOnHangUpQuitAndABrokenPipe) {
    for (int sig : {SIGHUP, SIGQUIT, SIGPIPE, SIGTERM}) {
        fs::path data = freshData("window-signal");
        auto env = vocales::test::sanitizerEnv();
        env["SDL_VIDEODRIVER"] = "offscreen";
        env["VOCALES_TRACE"] = "1";
        vocales::test::Live game(VOCALES_EXE, {{"--data-dir", data.string()}, env});
        ASSERT_TRUE(game.waitFor(" goto StyleSelect ")) << sig << ": " << game.seen;
        ::kill(game.pid, sig);
        EXPECT_EQ(game.status(), 0) << sig << ": " << game.seen;
        EXPECT_TRUE(endsInQuit(game.seen)) << sig << ": " << game.seen;
        fs::remove_all(data);
    }
}

TEST(Signals, AScriptCutShortByItsPipeStopsAtTheCutLine) {
    struct Case {
        const char* what;
        std::string script;
        int status;
        std::string says;
    } cases[] = {
        {"cut in its last line", "tick 25\ntap BtConfig\ntap BTvol", 2,
         "script:3: the last line has no newline: the script was cut short\n"},
        {"whole lines", "tick 25\ntap BtConfig\n", 0, ""},
        {"cut after a quit", "tick 25\ntap moldeMayusculaBT\nkey back\ntap BTvol", 0, ""},
    };
    for (auto& c : cases) {
        fs::path data = freshData("cut");
        vocales::test::Live game(VOCALES_EXE, {{"--headless", "--seed", "1", "--data-dir", data.string(),
                                                "--trace", (data / "trace").string()},
                                               vocales::test::sanitizerEnv()});
        game.write(c.script);
        game.closeScript();
        EXPECT_EQ(game.status(), c.status) << c.what << ": " << game.seen;
        EXPECT_EQ(game.seen, c.says) << c.what;
        fs::remove_all(data);
    }
}
