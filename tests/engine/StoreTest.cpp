// SPDX-License-Identifier: GPL-3.0-or-later
// Local stores: values survive, files are replaced whole, odd files read as absent keys.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/platform/Store.hpp"
#include "tests/Scratch.hpp"

namespace fs = std::filesystem;

namespace {
std::string freshDir() { return vocales::test::freshDir("store"); }
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
}  // namespace

TEST(Store, ValuesWrittenAndFlushedAreFoundByTheNextRun) {
    std::string dir = freshDir();
    std::vector<std::string> log;
    eng::Trace trace;
    trace.setSink([&](const std::string& l) { log.push_back(l); });
    {
        eng::StoreService s(dir, trace);
        auto h = s.open("DatosUser");
        h->setInt("tipoletra", 3);
        EXPECT_FALSE(s.onDisk("DatosUser", "tipoletra"));  // not flushed yet
        h->flush();
        EXPECT_EQ(s.onDisk("DatosUser", "tipoletra"), "3");
        auto again = s.open("DatosUser");  // the same values
        EXPECT_EQ(again->getInt("tipoletra"), 3);
    }
    eng::StoreService next(dir, trace);
    EXPECT_EQ(next.open("DatosUser")->getInt("tipoletra"), 3);
    EXPECT_EQ(log[0], "@0 store DatosUser open");
    EXPECT_EQ(log[1], "@0 store DatosUser write tipoletra=3");
    EXPECT_EQ(log[2], "@0 store DatosUser flush");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temporary left
}

// Two copies of the game saving the same store at once: a reader always finds the old or the
// new store whole, never an empty one, and what is left is one writer's last.
TEST(Store, TwoWritersAtOnceNeverShowAReaderAnEmptyStore) {
    std::string dir = freshDir();
    eng::Trace trace;
    {
        eng::StoreService first(dir, trace);
        auto h = first.open("DatosUser");
        h->setInt("tipoletra", 1);
        h->flush();
    }
    std::atomic<int> writing{2};
    auto writer = [&](int style) {
        eng::Trace own;
        eng::StoreService copy(dir, own);
        auto h = copy.open("DatosUser");
        for (int i = 0; i < 3000; ++i) {
            h->setInt("tipoletra", style);
            h->set("round", std::to_string(i));
            EXPECT_TRUE(h->flush());
        }
        --writing;
    };
    std::thread a(writer, 2), b(writer, 3);
    long reads = 0, empty = 0;
    eng::StoreService reader(dir, trace);
    while (writing > 0) {
        ++reads;
        empty += !reader.onDisk("DatosUser", "tipoletra");
    }
    a.join();
    b.join();
    EXPECT_EQ(empty, 0) << "of " << reads << " reads";
    auto last = reader.onDisk("DatosUser", "tipoletra");
    EXPECT_TRUE(last == "2" || last == "3");
    EXPECT_EQ(reader.onDisk("DatosUser", "round"), "2999");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temporary left
}

TEST(Store, UnwrittenValuesAreWrittenOnTheWayOut) {
    std::string dir = freshDir();
    eng::Trace trace;
    eng::StoreService s(dir, trace);
    s.open("volumen")->setInt("visits", 4);
    s.writePending();
    EXPECT_EQ(s.onDisk("volumen", "visits"), "4");
}

TEST(Store, OddFilesReadAsAbsentAndNeverHarmTheOtherStore) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<int> visits;
    } cases[] = {
        {"empty", "", std::nullopt},
        {"truncated mid-line", "# vocales store\nvisits=3", std::nullopt},
        {"binary", std::string("\x00\xff\x13visits=\x01\n", 12), std::nullopt},
        {"not a number", "visits=loud\n", std::nullopt},
        {"a fraction", "visits=2.7\n", 2},
        {"huge", "visits=99999999999999999999\n", INT_MAX},
        {"out of range", "visits=7\n", 7},
        {"too large a file", std::string(200000, 'x') + "\nvisits=3\n", std::nullopt},
        {"good", "# vocales store\nvisits=3\n", 3},
    };
    for (auto& c : cases) {
        std::string dir = freshDir();
        writeFile(dir + "/volumen.store", c.bytes);
        writeFile(dir + "/DatosUser.store", "tipoletra=4\n");
        eng::Trace trace;
        eng::StoreService s(dir, trace);
        EXPECT_EQ(s.open("volumen")->getInt("visits"), c.visits) << c.what;
        EXPECT_EQ(s.open("DatosUser")->getInt("tipoletra"), 4) << c.what;
        auto v = s.open("volumen");
        v->setInt("visits", 2);
        v->close();  // replaces the odd file with a good one
        EXPECT_EQ(eng::StoreService(dir, trace).open("volumen")->getInt("visits"), 2) << c.what;
    }
}

TEST(Store, NamesCannotLeaveTheDataFolder) {
    std::string dir = freshDir();
    eng::Trace trace;
    eng::StoreService s(dir, trace);
    auto h = s.open("../escape");
    h->setInt("k", 1);
    EXPECT_FALSE(h->flush());
    EXPECT_FALSE(fs::exists(fs::path(dir).parent_path() / "escape.store"));
}

// With no data folder (no HOME) the stores keep values for the run only: nothing is written,
// not in the working folder nor at the root, where an empty folder name would lead.
TEST(Store, WithoutADataFolderNothingIsReadOrWritten) {
    std::string dir = freshDir();
    auto was = fs::current_path();
    fs::current_path(dir);
    writeFile(dir + "/DatosUserNowhere.store", "# vocales store\nk=7\n");
    eng::Trace trace;
    {
        eng::StoreService s("", trace);
        auto h = s.open("DatosUserNowhere");
        EXPECT_FALSE(h->getInt("k"));
        h->setInt("k", 2);
        EXPECT_EQ(h->getInt("k"), 2);
        EXPECT_FALSE(h->flush());
        EXPECT_FALSE(h->close());
        EXPECT_FALSE(s.onDisk("DatosUserNowhere", "k"));
        s.writePending();
    }
    fs::current_path(was);
    EXPECT_FALSE(fs::exists("/DatosUserNowhere.store"));
    EXPECT_FALSE(fs::exists("/.DatosUserNowhere.store.tmp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// After a power cut, a save's own temporary file stays beside the stores; the next start that
// holds the folder takes it away, and nothing else: not a link (nor what it points at), a
// folder, a pipe, a store, or a name that only looks alike.
TEST(Store, PowerCutTemporariesAreRemovedAndNothingElse) {
    std::string dir = freshDir(), outside = freshDir();
    writeFile(outside + "/precious", "keep\n");
    writeFile(dir + "/DatosUser.store", "# vocales store\ntipoletra=2\n");
    writeFile(dir + "/vocales.lock", "123\n");
    struct Case {
        const char* name;
        char kind;  // f: a plain file, l: a link to a file outside, d: a folder, p: a pipe
        bool goes;
    } cases[] = {
        {".DatosUser.store.a1B2c3", 'f', true},
        {".volumen.store.XXXXXX", 'f', true},
        {".DatosUser.store.Zz9yY8", 'l', false},
        {".DatosUser.store.Qq1Ww2", 'd', false},
        {".DatosUser.store.Pp3Oo4", 'p', false},
        {".DatosUser.store.tmp", 'f', false},
        {".DatosUser.store.abcde", 'f', false},
        {".DatosUser.store.abcdefg", 'f', false},
        {".DatosUser.store.ab-def", 'f', false},
        {".Datos-User.store.abcdef", 'f', false},
        {"..store.abcdef", 'f', false},
        {"DatosUser.store.abcdef", 'f', false},
        {".vocales-probe.tmp", 'f', false},
    };
    for (auto& c : cases) {
        std::string p = dir + "/" + c.name;
        if (c.kind == 'f') writeFile(p, "tipoletra=3\n");
        if (c.kind == 'l') fs::create_symlink(outside + "/precious", p);
        if (c.kind == 'd') fs::create_directory(p);
        if (c.kind == 'p') {
            ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
        }
    }
    EXPECT_EQ(eng::StoreService::removeStaleTemporaries(dir), 2);
    for (auto& c : cases) EXPECT_EQ(fs::exists(fs::symlink_status(dir + "/" + c.name)), !c.goes) << c.name;
    EXPECT_TRUE(fs::exists(outside + "/precious"));
    EXPECT_TRUE(fs::exists(dir + "/vocales.lock"));
    eng::Trace trace;
    EXPECT_EQ(eng::StoreService(dir, trace).open("DatosUser")->getInt("tipoletra"), 2);
    EXPECT_EQ(eng::StoreService::removeStaleTemporaries(dir + "/missing"), 0);
    EXPECT_EQ(eng::StoreService::removeStaleTemporaries(""), 0);
}
