// The headless driver: runs the whole game without a window or sound device, fed by a
// script of input, writing what happens to a trace.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace vocales {

// Parses the command line, opens the script and trace, runs. Returns the process exit status.
int runHeadless(const std::vector<std::string>& args, const std::string& programPath);

struct DriverRun {
    std::string assetsDir;
    std::string dataDir;
    uint64_t seed = 0;
};
// Runs a script against a new game: 0 at the script's end or a quit, 2 for a script error,
// 1 when the art cannot be loaded. Errors go to `err`.
int runScript(const DriverRun& run, std::istream& script, std::ostream& trace, std::ostream& err);

}  // namespace vocales
