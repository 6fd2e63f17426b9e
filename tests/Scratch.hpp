// SPDX-License-Identifier: GPL-3.0-or-later
// The folders the tests write in: one per user under the system's temporary folder (another
// user's is not ours to write in), and in it a new empty folder for each call.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

namespace vocales::test {

inline std::filesystem::path testsTemp() {
    return std::filesystem::temp_directory_path() / ("vocales-tests-" + std::to_string(::getuid()));
}

// A new empty folder named after `tag`, this process and a count.
inline std::string freshDir(const std::string& tag) {
    static int n = 0;
    auto d = testsTemp() / (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

}  // namespace vocales::test
