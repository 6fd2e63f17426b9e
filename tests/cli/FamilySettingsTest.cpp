// SPDX-License-Identifier: GPL-3.0-or-later
// The settings files of a machine and a user, and the command line over them; a second copy of
// the game on the same settings, and a lock left by a copy that ended.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "Process.hpp"
#include "app/SettingsFile.hpp"

namespace fs = std::filesystem;
using vocales::LaunchSettings;
using vocales::test::spawn;

namespace {

LaunchSettings read(const std::string& text, std::vector<std::string>& warnings) {
    LaunchSettings s;
    vocales::readSettings(text, "f.conf", s, warnings);
    return s;
}

std::string fresh(const std::string& tag) { return vocales::test::freshDir(tag); }

void write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

}  // namespace

TEST(FamilySettings, GoodLinesApplyAndEachBadLineGivesOneWarning) {
    std::vector<std::string> w;
    auto s = read("# a school's settings\n"
                  "kiosk = true   # class 2\r\n"
                  "  cursor=off\n"
                  "adult-gate = no\n"
                  "fullscreen = YES\n"
                  "music = 3\n"
                  "voices = /srv/class-voices\n"
                  "colour = blue\n"          // unknown key
                  "music = 7\n"              // out of range: the 3 stays
                  "kiosk = maybe\n"          // bad value: the true stays
                  "just some words\n"        // no =
                  "voices = class-voices\n"  // not a full path: the first stays
                  "= true\n"
                  "\n\t\n",
                  w);
    EXPECT_EQ(s.kiosk, true);
    EXPECT_EQ(s.cursor, false);
    EXPECT_EQ(s.adultGate, false);
    EXPECT_EQ(s.fullscreen, true);
    EXPECT_EQ(s.music, 3);
    EXPECT_EQ(s.voices, "/srv/class-voices");
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(w[0], "f.conf:8: unknown setting \"colour\", ignored");
    EXPECT_EQ(w[1], "f.conf:9: music takes a whole number from 1 to 4, not \"7\"; ignored");
    EXPECT_EQ(w[2], "f.conf:10: kiosk takes true or false, not \"maybe\"; ignored");
    EXPECT_EQ(w[3], "f.conf:11: not a setting (key = value): \"just some words\", ignored");
    EXPECT_EQ(w[4], "f.conf:12: voices takes a folder's full path (starting with /), not \"class-voices\"; ignored");
    for (auto& l : w) EXPECT_EQ(l.find('\n'), std::string::npos);
}

// Whatever bytes a file holds, reading it ends, with printable one-line warnings.
TEST(FamilySettings, AnyBytesAtAllAreReadWithoutHarm) {
    std::mt19937 gen(5);
    const std::string pieces[] = {"kiosk", "music", "=", " ", "\n", "#", "\r", "true", "9", "\xff\xfe", std::string(1, '\0'),
                                  std::string(5000, 'x'), "\x1b[2J"};
    for (int i = 0; i < 300; ++i) {
        std::string text;
        int n = int(gen() % 40);
        for (int k = 0; k < n; ++k) text += pieces[gen() % std::size(pieces)];
        std::vector<std::string> w;
        read(text, w);
        EXPECT_LE(w.size(), 11u);
        for (auto& l : w) {
            EXPECT_LT(l.size(), 200u);
            for (char c : l) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << int(c);
        }
    }
}

TEST(FamilySettings, TheMachineThenTheUserThenTheCommandLine) {
    EXPECT_EQ(vocales::settingsFiles(nullptr, nullptr, "/home/ana"),
              (std::vector<std::string>{"/etc/xdg/vocales/vocales.conf", "/home/ana/.config/vocales/vocales.conf"}));
    // The first machine folder is the most important, so it is read last; relative ones do not count.
    EXPECT_EQ(vocales::settingsFiles("/a:rel:/b", "/cfg", "/home/ana"),
              (std::vector<std::string>{"/b/vocales/vocales.conf", "/a/vocales/vocales.conf", "/cfg/vocales/vocales.conf"}));
    EXPECT_EQ(vocales::settingsFiles("", "relative", ""), (std::vector<std::string>{"/etc/xdg/vocales/vocales.conf"}));

    // Through the game: the music level of a first launch and whether the back key quits.
    std::string root = fresh("conf");
    write(root + "/a/vocales/vocales.conf", "music = 1\n");
    write(root + "/b/vocales/vocales.conf", "music = 3\nkiosk = true\n");
    write(root + "/user/vocales/vocales.conf", "music = 4\nwhat = ever\n");
    struct Case {
        const char* what;
        std::string dirs, home;
        std::vector<std::string> args;
        const char* level;
        bool quits;
        size_t warnings;
    } cases[] = {
        {"nothing set", root + "/none", root + "/none", {}, "2", true, 0},
        {"the machine's", root + "/b", root + "/none", {}, "3", false, 0},
        {"the first machine folder over the second", root + "/a:" + root + "/b", root + "/none", {}, "1", false, 0},
        {"the user's over the machine's", root + "/b", root + "/user", {}, "4", false, 1},
        {"the command line over both", root + "/b", root + "/user", {"--no-kiosk"}, "4", true, 1},
    };
    for (auto& c : cases) {
        auto env = vocales::test::sanitizerEnv();
        env["XDG_CONFIG_DIRS"] = c.dirs;
        env["XDG_CONFIG_HOME"] = c.home;
        env["HOME"] = root;
        std::vector<std::string> args{"--headless", "--data-dir", fresh("data"), "--assets", ASSETS};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = spawn(VOCALES_EXE, {args, env, {}, "tick 25\nkey back\necho still here\n"});
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_NE(r.out.find("store volumen write visits=" + std::string(c.level) + "\n"), std::string::npos)
            << c.what << "\n" << r.out;
        EXPECT_EQ(r.out.find("echo still here") == std::string::npos, c.quits) << c.what;
        EXPECT_EQ(size_t(std::count(r.err.begin(), r.err.end(), '\n')), c.warnings) << c.what << ": " << r.err;
        if (c.warnings) {
            EXPECT_EQ(r.err, "vocales: " + root + "/user/vocales/vocales.conf:2: unknown setting \"what\", ignored\n");
        }
    }
}

TEST(FamilySettings, ASecondCopyLeavesTheSettingsToTheFirstAndAStaleLockIsTakenOver) {
    auto env = vocales::test::sanitizerEnv();
    env["SDL_VIDEODRIVER"] = "none-such";  // a copy that goes on fails to open its window, at once
    env["HOME"] = fresh("home");
    std::string data = fresh("data");
    std::string lock = data + "/vocales.lock";
    std::vector<std::string> window{"--data-dir", data, "--assets", ASSETS};

    // Held by a running copy (this test holds it, naming itself: it is not the game, so it is
    // not signalled).
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    std::string me = std::to_string(::getpid()) + "\n";
    ASSERT_EQ(::write(fd, me.data(), me.size()), ssize_t(me.size()));
    auto second = spawn(VOCALES_EXE, {window, env});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, "vocales: already running\n");
    // headless runs are not held back: tests run many at once on one folder
    auto headless = spawn(VOCALES_EXE, {{"--headless", "--data-dir", data, "--assets", ASSETS}, env, {}, "tick 25\n"});
    EXPECT_EQ(headless.status, 0) << headless.err;
    EXPECT_NE(headless.out.find("goto StyleSelect"), std::string::npos);
    ::close(fd);

    // Left by a copy that ended (the file stays, the hold is gone): the next start goes on to
    // open its window, and says who holds the lock now.
    auto next = spawn(VOCALES_EXE, {window, env});
    EXPECT_EQ(next.err.find("already running"), std::string::npos) << next.err;
    EXPECT_NE(next.err.find("no display"), std::string::npos) << next.err;
    std::ifstream f(lock);
    std::string holder;
    std::getline(f, holder);
    EXPECT_NE(holder, std::to_string(::getpid()));
}
