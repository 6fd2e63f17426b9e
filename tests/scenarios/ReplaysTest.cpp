// SPDX-License-Identifier: GPL-3.0-or-later
// Scripts that once broke the game or the driver, kept under tests/replays: each names on its
// first line the exit status and message it must end with now.
#include <filesystem>
#include <fstream>

#include "Harness.hpp"

using vocales::test::play;

TEST(Replays, EveryKeptScriptEndsAsItSays) {
    auto dir = std::filesystem::path(FIXTURES).parent_path() / "replays";
    int seen = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".script") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string first = text.substr(0, text.find('\n'));
        ASSERT_EQ(first.rfind("# expect: ", 0), 0u) << e.path();
        int exit = std::stoi(first.substr(10));
        std::string message = first.size() > 12 ? first.substr(12) : "";
        auto r = play(text);
        EXPECT_EQ(r.exit, exit) << e.path();
        EXPECT_EQ(r.err, message.empty() ? "" : message + "\n") << e.path();
        ++seen;
    }
    EXPECT_GT(seen, 0);
}
