// SPDX-License-Identifier: GPL-3.0-or-later
// Broken driver scripts: random bytes, very long lines, huge and non-numeric numbers, names
// with path characters. Each must end with a one-line message and exit 2 (or run to its end
// when chance made it valid), never a crash.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app/Driver.hpp"

namespace soak {

struct BadReport {
    long scripts = 0;
    std::string problem;
};

// A script and whether it must fail (random bytes may happen to be valid).
inline std::pair<std::string, bool> badScript(std::mt19937_64& rng) {
    auto pick = [&](long n) { return size_t(std::uniform_int_distribution<long>(0, n - 1)(rng)); };
    static const char* numbers[] = {
        "tap 1e400 1",         "press nan 3",       "move inf -inf",     "release 1,5 2",    "tick -1",
        "tick 1.5",            "tick 99999999999999999999999", "tick 0x10", "press 10",     "drag X to 1",
        "drag moldeMayusculaBT onto", "tap 5 5 5",  "tick 1 2",          "move - -",         "press 1e309 0",
        "key",                 "key sideways",      "activate now",      "store DatosUser",  "screenshot",
        "dump",                "tick 100000000000", "tap 0x20 0x20",     "press +-1 2",      "move 1e-400x 0",
        "drag moldeMayusculaBT to 1e10 1e10", "move 0 -1000001",
    };
    static const char* paths[] = {
        "dump ../../etc/passwd", "tap ../x",  "press /",   "dump a..b",      "dump .",
        "dump ..",               "move .moldeMayusculaBT", "release moldeMayusculaBT.",
        "dump fondo/../../x",    "tap C:\\windows", "drag ../a to 1 1", "dump moldeMayusculaBT..letra",
    };
    static const char* harmless[] = {"store ../DatosUser tipoletra", "store DatosUser ../../etc/passwd",
                                     "store /etc/passwd x", "tap -5 -10", "move -1000 99999", "tick 3",
                                     "press -0.5 -0.5", "release 1e6 -1e6", "echo ../../x"};
    std::string s;
    switch (pick(5)) {
    case 0: {  // random bytes
        size_t n = 1 + pick(3000);
        for (size_t i = 0; i < n; ++i) s += char(pick(256));
        return {s, false};
    }
    case 1: {  // a very long line
        static const char* words[] = {"tap ", "press ", "dump ", "drag ", "tick ", "key "};
        s = "tick 25\n" + std::string(words[pick(std::size(words))]);
        size_t n = 10000 + pick(1000000);
        char c = "x9.-/ "[pick(6)];
        s += std::string(n, c);
        // spaces alone would leave a valid command; end on a word
        return {s + "z\n", true};
    }
    case 2:
        return {"tick 25\n" + std::string(numbers[pick(std::size(numbers))]) + "\n", true};
    case 3:
        return {std::string(harmless[pick(std::size(harmless))]) + "\ntick 25\n" + paths[pick(std::size(paths))] + "\n",
                true};
    default: {  // valid lines, then one wrong one
        s = "tick 25\n";
        for (size_t i = pick(30); i > 0; --i) s += std::string(harmless[pick(std::size(harmless))]) + "\n";
        s += std::string(pick(2) ? numbers[pick(std::size(numbers))] : paths[pick(std::size(paths))]) + "\n";
        return {s, true};
    }
    }
}

inline BadReport runBadScripts(const std::string& assets, const std::filesystem::path& dir, uint64_t seed, long n) {
    BadReport rep;
    std::mt19937_64 rng(seed);
    auto data = dir / "data";
    std::filesystem::create_directories(data);
    for (long i = 0; i < n && rep.problem.empty(); ++i) {
        auto [text, mustFail] = badScript(rng);
        // Kept on disk while it runs: after a crash it is the replay.
        auto file = dir / "current.script";
        { std::ofstream(file, std::ios::binary) << text; }
        std::istringstream in(text);
        std::ostringstream trace, err;
        int rc = vocales::runScript({assets, data.string(), seed + uint64_t(i)}, in, trace, err);
        ++rep.scripts;
        std::string e = err.str();
        bool oneLine = !e.empty() && e.find('\n') == e.size() - 1 && e.rfind("script:", 0) == 0;
        if (rc == 2 && oneLine && e.size() < 400) continue;
        if (rc == 0 && !mustFail) continue;
        rep.problem = "exit " + std::to_string(rc) + " with \"" + e.substr(0, 300) + "\" for the script in " +
                      file.string();
        std::filesystem::copy_file(file, dir / "failed.script", std::filesystem::copy_options::overwrite_existing);
    }
    return rep;
}

}  // namespace soak
