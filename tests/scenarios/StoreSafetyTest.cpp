// SPDX-License-Identifier: GPL-3.0-or-later
// A data folder that fills up or turns read-only: the game plays on with what it has, and
// nothing already stored is lost.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "Harness.hpp"

using vocales::test::freshDir;
using vocales::test::kToMenu;
using vocales::test::play;

namespace {

// Style 3 and music level 3 stored, as a child left them last time.
const char* kStoreBoth = "tick 25\ntap BtConfig\ntap BTvoldos\ntap BTsalirdeconfigOK\ntap MoldeMinusculaBT\n";
// Another style and level picked: both writes fail on a full or read-only folder.
const std::string kChangeBoth = std::string(kToMenu) +
                                "tap tipodetextBT\ntap BtConfig\ntap BTvoltres\ntap BTsalirdeconfigOK\n"
                                "tap cartaMinusculaBT\ntap DibujaBT\ntick 5\n"
                                "store DatosUser tipoletra\nstore volumen visits\n";

void expectPlayedOnAndKept(const vocales::test::Run& r) {
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(r.has("@25 goto Tracing 2:5")) << r.text();
    EXPECT_TRUE(r.has("@30 store-value DatosUser tipoletra=3")) << r.text();
    EXPECT_TRUE(r.has("@30 store-value volumen visits=3")) << r.text();
}

// A small tmpfs over a folder, for as long as the test; empty when mounting is not allowed here.
struct Tmpfs {
    std::string dir;
    bool mounted = false;
    explicit Tmpfs(const std::string& d) : dir(d) { mounted = ::mount("tmpfs", d.c_str(), "tmpfs", 0, "size=16k") == 0; }
    bool remount(unsigned long flags) { return ::mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | flags, "size=16k") == 0; }
    ~Tmpfs() {
        if (mounted) ::umount(dir.c_str());
    }
};

// Fills a file system to the last byte.
void fill(const std::string& dir) {
    std::ofstream f(dir + "/filler", std::ios::binary);
    std::string block(512, 'x');
    for (int i = 0; i < 10000 && f.write(block.data(), std::streamsize(block.size())); ++i) f.flush();
    std::ofstream g(dir + "/filler2", std::ios::binary);
    for (int i = 0; i < 100000 && g.put('x'); ++i) g.flush();
}

}  // namespace

TEST(StoreSafety, FullDiskKeepsWhatWasStored) {
    Tmpfs fs(freshDir("full"));
    if (!fs.mounted) GTEST_SKIP() << "no tmpfs can be mounted here";
    ASSERT_EQ(play(kStoreBoth, 1, fs.dir).exit, 0);
    fill(fs.dir);
    expectPlayedOnAndKept(play(kChangeBoth, 1, fs.dir));
}

TEST(StoreSafety, ReadOnlyFolderKeepsWhatWasStored) {
    Tmpfs fs(freshDir("ro"));
    if (!fs.mounted) GTEST_SKIP() << "no tmpfs can be mounted here";
    ASSERT_EQ(play(kStoreBoth, 1, fs.dir).exit, 0);
    ASSERT_TRUE(fs.remount(MS_RDONLY));
    expectPlayedOnAndKept(play(kChangeBoth, 1, fs.dir));
}

// No file may grow past a few bytes (as on a full disk), in a child process; no mount needed.
TEST(StoreSafety, WritesCutShortKeepWhatWasStored) {
    auto dir = freshDir("fsize");
    ASSERT_EQ(play(kStoreBoth, 1, dir).exit, 0);
    pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{8, 8};
        setrlimit(RLIMIT_FSIZE, &lim);
        auto r = play(kChangeBoth, 1, dir);
        bool ok = r.exit == 0 && r.has("@30 store-value DatosUser tipoletra=3") && r.has("@30 store-value volumen visits=3");
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // and once the disk has room again, a new pick is kept
    auto r = play(kChangeBoth, 1, dir);
    EXPECT_TRUE(r.has("@30 store-value DatosUser tipoletra=1")) << r.text();
    EXPECT_TRUE(r.has("@30 store-value volumen visits=4")) << r.text();
}
