// SPDX-License-Identifier: GPL-3.0-or-later
// Bad folders around the game: an assets folder it cannot use stops it with one line naming
// the place; a data folder it cannot write lets it play with defaults, saying so once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <iostream>

#include "Process.hpp"

namespace fs = std::filesystem;
using vocales::test::lineCount;
using vocales::test::spawn;

namespace {

// Wraps the shared helper's result in a path, so that the cases below can join names to it with
// `/`.
fs::path freshDir(const std::string& tag) { return vocales::test::freshDir(tag); }

// Opens up again whatever a case closed, so that it can all be removed.
void removeAll(const fs::path& d) {
    // One error code is shared by every call here so that none of them throws; a failure just
    // leaves work for the next pass.
    std::error_code ec;
    // Passes repeat until the folder is gone, and stop after eight so that something that cannot
    // be removed does not hang the test.
    for (int pass = 0; pass < 8 && fs::exists(d, ec); ++pass) {
        fs::permissions(d, fs::perms::owner_all, fs::perm_options::add, ec);
        // Each entry gets its owner rights back before `increment` goes down into it, so a closed
        // folder is entered in the same pass. An error ends the walk early, and removal then takes
        // what it can.
        for (auto it = fs::recursive_directory_iterator(d, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(d, ec);
    }
}

// Builds an assets folder with the real art and an empty `Sonidos`. `to` is made first because the
// recursive copy creates `to/art` but not its parent.
void copyArt(const fs::path& to) {
    fs::create_directories(to);
    fs::copy(fs::path(ASSETS) / "art", to / "art", fs::copy_options::recursive);
    fs::create_directories(to / "Sonidos");
}

// A case run as root without its rights over permissions, where the system keeps them: noted,
// and the test ends skipped with the reason, never failed nor passed.
bool skippedForRights(const vocales::test::Exit& r, const char* what, std::string& skipped) {
    // `spawn` gives this status only when `unprivileged` is set. On true the game never ran, so
    // the caller must clean up and go on without checking its output.
    if (r.status != vocales::test::kCannotDropRights) return false;
    skipped += std::string(skipped.empty() ? "" : ", ") + what;
    return true;
}
// GTEST_SKIP returns from this function only, so the tests call it as their last step, after every
// case has run. A case that failed before it still makes the whole test fail.
void skipIfRightsKept(const std::string& skipped) {
    if (!skipped.empty()) GTEST_SKIP() << "not checked here (root cannot give up its rights over file permissions): " << skipped;
}

// To the menu with print capitals picked, then what the store holds on disk.
const char* kPickStyle = "tick 25\ntap moldeMayusculaBT\nstore DatosUser tipoletra\n";

}  // namespace

TEST(Folders, AnAssetsFolderThatCannotBeUsedStopsWithOneLineNamingIt) {
    struct Case {
        const char* what;
        // The path returned need not exist: the "missing" case returns one that was never made.
        std::function<fs::path(const fs::path& work)> make;  // the assets folder to give
        // Empty for the broken layout case, whose message starts with the file's path itself.
        std::string says;                                    // before the path
        const char* where = "";                              // after the assets folder, in the message
        bool unprivileged = false;
    } cases[] = {
        {"missing", [](const fs::path& w) { return w / "nothing-here"; }, "assets folder missing: "},
        {"empty", [](const fs::path& w) { fs::create_directory(w / "a"); return w / "a"; }, "assets folder empty: "},
        {"a file", [](const fs::path& w) { std::ofstream(w / "a") << "x"; return w / "a"; }, "assets folder is not a folder: "},
        {"no sounds folder",
         [](const fs::path& w) {
             // The art is complete, so the absent `Sonidos` is the one thing wrong.
             fs::create_directories(w / "a");
             fs::copy(fs::path(ASSETS) / "art", w / "a" / "art", fs::copy_options::recursive);
             return w / "a";
         },
         "assets folder has no Sonidos/ folder: "},
        {"empty art folder",
         [](const fs::path& w) {
             fs::create_directories(w / "a" / "art");
             fs::create_directories(w / "a" / "Sonidos");
             return w / "a";
         },
         "art folder empty: ", "/art"},
        {"unreadable",
         [](const fs::path& w) {
             // The copy comes before the mode change: once the folder has no rights left, nothing
             // could be put in it.
             copyArt(w / "a");
             fs::permissions(w / "a", fs::perms::none);
             return w / "a";
         },
         "assets folder unreadable: ", "", true},
        {"unreadable art subfolder",
         [](const fs::path& w) {
             copyArt(w / "a");
             // Only one folder deep inside is closed, and the message has to name that one, not
             // the assets folder above it.
             fs::permissions(w / "a" / "art" / "ui", fs::perms::none);
             return w / "a";
         },
         "art folder unreadable: ", "/art/ui", true},
        {"broken layout file",
         [](const fs::path& w) {
             copyArt(w / "a");
             // Replaces the copied layout with a single word. The stream is a temporary, so the
             // text is on disk before the game starts.
             std::ofstream(w / "a" / "art" / "screens" / "menu.layout", std::ios::trunc) << "screen\n";
             return w / "a";
         },
         "", "/art/screens/menu.layout"},
    };
    std::string skipped;
    for (auto& c : cases) {
        fs::path work = freshDir("assets");
        fs::path assets = c.make(work);
        // The data folder lies inside `work` too, so one removal at the end clears all that the
        // run leaves.
        vocales::test::Spawn s{{"--headless", "--assets", assets.string(), "--data-dir", (work / "data").string()},
                               vocales::test::sanitizerEnv()};
        // A full script is given even though the game should stop: the empty output checked below
        // shows that none of it was played.
        s.input = kPickStyle;
        s.unprivileged = c.unprivileged;
        auto r = spawn(VOCALES_EXE, s);
        // Must come before the expectations, since status 124 would fail the check for 1.
        if (skippedForRights(r, c.what, skipped)) {
            removeAll(work);
            continue;
        }
        EXPECT_EQ(r.status, 1) << c.what << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.what;
        // `rfind` with position 0 matches only at the start, so this is a prefix test and a reason
        // may follow the path. For "missing" the line starts "vocales: assets folder missing: ",
        // then the work folder and "/nothing-here".
        EXPECT_EQ(r.err.rfind("vocales: " + c.says + assets.string() + c.where, 0), 0u) << c.what << ": " << r.err;
        EXPECT_EQ(lineCount(r.err), 1u) << c.what << ": " << r.err;
        removeAll(work);
    }
    skipIfRightsKept(skipped);
}

TEST(Folders, WithoutAWritableDataFolderTheGamePlaysAndSaysOnceThatSettingsAreNotKept) {
    struct Case {
        const char* what;
        // Sets up the run (environment, arguments) in `work`; returns the message after "kept: ".
        std::function<std::string(const fs::path& work, vocales::test::Spawn&)> make;
        bool unprivileged = false;
    } cases[] = {
        {"HOME and XDG_DATA_HOME unset", [](const fs::path&, vocales::test::Spawn&) {
             // Nothing to set up: `sanitizerEnv` passes on neither variable and `Spawn::env` is
             // the child's whole environment.
             return std::string("neither XDG_DATA_HOME nor HOME is set");
         }},
        {"HOME pointing nowhere", [](const fs::path& w, vocales::test::Spawn& s) {
             s.env["HOME"] = (w / "gone").string();
             s.env["XDG_DATA_HOME"] = "";
             return "HOME is not a folder: " + (w / "gone").string();
         }},
        {"XDG_DATA_HOME is a file", [](const fs::path& w, vocales::test::Spawn& s) {
             // The four bytes of "mine" are counted after the run, to show that the file in the
             // way was left alone.
             std::ofstream(w / "file") << "mine";
             s.env["XDG_DATA_HOME"] = (w / "file").string();
             return "cannot make the folder " + (w / "file").string() + "/Vocales/vocales";
         }},
        {"a file where the data folder should be", [](const fs::path& w, vocales::test::Spawn& s) {
             std::ofstream(w / "file") << "mine";
             s.args.insert(s.args.end(), {"--data-dir", (w / "file").string()});
             return "cannot make the folder " + (w / "file").string();
         }},
        {"a read-only data folder",
         [](const fs::path& w, vocales::test::Spawn& s) {
             fs::create_directory(w / "ro");
             // Everyone may list and enter the folder but nobody may write in it, so the result
             // does not depend on which user runs the test.
             fs::permissions(w / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
             s.args.insert(s.args.end(), {"--data-dir", (w / "ro").string()});
             return "cannot write in " + (w / "ro").string();
         },
         true},
        {"a full disk", [](const fs::path& w, vocales::test::Spawn& s) {
             fs::create_directory(w / "full");
             // The folder must exist before the run, because the child mounts its small file
             // system over it. That mount is the child's own, so the test still sees an empty
             // folder to remove.
             s.fullFolder = (w / "full").string();
             s.args.insert(s.args.end(), {"--data-dir", (w / "full").string()});
             return "cannot write in " + (w / "full").string() + " (No space left on device)";
         }},
    };
    std::string skipped;
    for (auto& c : cases) {
        fs::path work = freshDir("data");
        fs::create_directory(work / "cwd");
        vocales::test::Spawn s{{"--headless", "--seed", "1"}, vocales::test::sanitizerEnv()};
        s.cwd = (work / "cwd").string();
        s.input = kPickStyle;
        s.unprivileged = c.unprivileged;
        // Runs after the defaults above are in place, because a case adds to the arguments and
        // environment and may ask for a full disk.
        std::string why = c.make(work, s);
        auto r = spawn(VOCALES_EXE, s);
        // Without mount rights only this case is dropped and printed; it is not added to
        // `skipped`, so the other cases can still pass the test.
        if (r.status == vocales::test::kCannotFillDisk && !s.fullFolder.empty()) {
            std::cout << "not checked here (no right to mount a file system): " << c.what << "\n";
            removeAll(work);
            continue;
        }
        if (skippedForRights(r, c.what, skipped)) {
            removeAll(work);
            continue;
        }
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_EQ(r.err.rfind("vocales: settings will not be kept: " + why, 0), 0u) << c.what << ": " << r.err;
        EXPECT_EQ(lineCount(r.err), 1u) << c.what << ": " << r.err;
        // It plays: the style is picked and the game goes on with it, but nothing is on disk.
        EXPECT_NE(r.out.find(" store DatosUser write tipoletra=2\n"), std::string::npos) << c.what;
        // The write shows in the trace, yet the same key asked back from disk is absent: the
        // choice lived in memory only.
        EXPECT_NE(r.out.find(" store-value DatosUser tipoletra absent\n"), std::string::npos) << c.what;
        // Nothing lands in the working folder, nor where HOME pointed.
        EXPECT_TRUE(fs::is_empty(work / "cwd")) << c.what;
        EXPECT_FALSE(fs::exists(work / "gone")) << c.what;
        // Only two cases make this file; in the others the check is passed over.
        if (fs::is_regular_file(work / "file")) {
            EXPECT_EQ(fs::file_size(work / "file"), 4u) << c.what;
        }
        removeAll(work);
    }
    skipIfRightsKept(skipped);
}

TEST(Folders, TheUsersDataFolderFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* what;
        const char* xdg;  // nullptr: unset; "@": the work folder's xdg (not there yet)
        const char* kept;
    } cases[] = {
        {"XDG_DATA_HOME, made when missing", "@", "xdg/Vocales/vocales"},
        {"a relative XDG_DATA_HOME is ignored", "xdg", "home/.local/share/Vocales/vocales"},
        {"an empty XDG_DATA_HOME is ignored", "", "home/.local/share/Vocales/vocales"},
        {"no XDG_DATA_HOME", nullptr, "home/.local/share/Vocales/vocales"},
    };
    for (auto& c : cases) {
        fs::path work = freshDir("xdg");
        fs::create_directory(work / "home");
        fs::create_directory(work / "cwd");
        vocales::test::Spawn s{{"--headless"}, vocales::test::sanitizerEnv()};
        s.env["HOME"] = (work / "home").string();
        // A null leaves the variable unset, while "" and "xdg" are passed on exactly as they
        // stand, which keeps unset and empty as separate cases.
        if (c.xdg) s.env["XDG_DATA_HOME"] = std::string(c.xdg) == "@" ? (work / "xdg").string() : c.xdg;
        s.cwd = (work / "cwd").string();
        s.input = kPickStyle;
        auto r = spawn(VOCALES_EXE, s);
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.what;
        EXPECT_NE(r.out.find(" store-value DatosUser tipoletra=2\n"), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_TRUE(fs::is_regular_file(work / c.kept / "DatosUser.store")) << c.what;
        // A relative "xdg" that was obeyed would have been made here, in the child's working
        // folder.
        EXPECT_TRUE(fs::is_empty(work / "cwd")) << c.what;
        removeAll(work);
    }
}

// Links, pipes and folders planted in the data folder under the names the game writes through:
// nothing is read or written outside it, nothing waits on a pipe, and a store that cannot be
// written is said once while the game plays on.
TEST(Folders, ThingsPlantedInTheDataFolderNeitherLeadOutsideNorHang) {
    struct Case {
        const char* what;
        const char* name;  // in the data folder
        char kind;         // l: a link to the outside file, p: a pipe, d: a folder
        bool kept = true;  // the style picked is on disk afterwards
    } cases[] = {
        {"a link as the probe", ".vocales-probe.tmp", 'l'},
        {"a pipe as the probe", ".vocales-probe.tmp", 'p'},
        {"a link as the store's temporary", ".DatosUser.store.tmp", 'l'},
        {"a pipe as the store's temporary", ".DatosUser.store.tmp", 'p'},
        {"a link as the store", "DatosUser.store", 'l'},
        {"a pipe as the store", "DatosUser.store", 'p'},
        {"a folder as the store", "DatosUser.store", 'd', false},
    };
    for (auto& c : cases) {
        fs::path work = freshDir("planted");
        fs::path data = work / "data", outside = work / "outside", planted = data / c.name;
        fs::create_directory(data);
        // Valid store text with a value other than the 2 that the script picks, so reading through
        // a planted link would show up as 3 in the trace.
        std::ofstream(outside) << "tipoletra=3\n";
        if (c.kind == 'l') fs::create_symlink(outside, planted);
        if (c.kind == 'p') {
            ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
        }
        if (c.kind == 'd') fs::create_directory(planted);
        vocales::test::Spawn s{{"--headless", "--seed", "1", "--data-dir", data.string()}, vocales::test::sanitizerEnv()};
        // Asks for the stored value before picking a style and again after it, so the trace holds
        // both answers.
        s.input = std::string("store DatosUser tipoletra\n") + kPickStyle;
        // Opening a pipe can wait for its other end for ever; a shorter limit than the usual 120
        // seconds makes such a run fail sooner.
        s.hangSeconds = 30;
        auto r = spawn(VOCALES_EXE, s);
        EXPECT_FALSE(r.hung) << c.what;
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        // Never the outside file's value, then the one picked.
        EXPECT_NE(r.out.find(" store-value DatosUser tipoletra absent\n"), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_EQ(r.out.find(" store-value DatosUser tipoletra=3\n"), std::string::npos) << c.what;
        // Holds both ways: the value must be there when `kept` is true and must not be there when
        // it is false.
        EXPECT_EQ(r.out.find(" store-value DatosUser tipoletra=2\n") != std::string::npos, c.kept) << c.what;
        if (c.kept) {
            EXPECT_EQ(r.err, "") << c.what;
            // `symlink_status` looks at the entry itself, so a link or pipe planted as the store
            // must have been replaced by a real file, not written through.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "DatosUser.store"))) << c.what;
        } else {
            // The whole error text is compared, so a second warning would fail the case as well.
            EXPECT_EQ(r.err, "vocales: settings will not be kept: cannot write " + planted.string() + " (Is a directory)\n")
                << c.what;
        }
        // Read back in full, because a write through a link would have changed this file.
        std::ifstream in(outside);
        std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(held, "tipoletra=3\n") << c.what;
        // No temporary file is left behind.
        for (auto& e : fs::directory_iterator(data)) {
            std::string n = e.path().filename().string();
            // The planted name is allowed whether or not the game removed it; beyond that only the
            // two stores may remain.
            EXPECT_TRUE(n == c.name || n == "DatosUser.store" || n == "volumen.store") << c.what << ": " << n;
        }
        removeAll(work);
    }
}
