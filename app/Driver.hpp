// The headless driver: runs the whole game without a window or sound device, fed by a
// script of input, writing what happens to a trace.
#pragma once
#include <cstdint>
#include <array>
#include <iosfwd>
#include <optional>
#include <string>

#include "shell/Main.hpp"

namespace vocales {

struct DriverRun {
    std::string assetsDir;
    std::string dataDir;  // empty: no stores are kept
    uint64_t seed = 0;
    FamilySettings family;
    std::optional<std::array<std::string, 2>> storePages;  // tests: pages of their own
};
// Opens the script and the trace ("-": standard input and output), runs. Returns the process
// exit status; a script or trace that cannot be opened is a usage error (2).
int runHeadless(const std::string& scriptPath, const std::string& tracePath, const DriverRun& run);
// Runs a script against a new game: 0 at the script's end or a quit, 2 for a script error,
// 1 when the art cannot be loaded. Errors go to `err`.
int runScript(const DriverRun& run, std::istream& script, std::ostream& trace, std::ostream& err);

}  // namespace vocales
