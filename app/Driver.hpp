// SPDX-License-Identifier: GPL-3.0-or-later
// The headless driver: runs the whole game without a window or sound device, fed by a
// script of input, writing what happens to a trace.
#pragma once
#include <cstdint>
#include <array>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "shell/Main.hpp"
namespace eng {
class Audio;
class Capture;
}  // namespace eng

namespace vocales {

struct DriverRun {
    std::string assetsDir;
    std::string dataDir;  // empty: no stores are kept
    uint64_t seed = 0;
    std::string voicesDir;  // empty: "voces" in the data folder
    std::string sharedVoicesDir;  // the machine's recordings, read only
    // Tests may lend a sound device and a microphone; the driver has neither of its own.
    eng::Audio* audio = nullptr;
    eng::Capture* capture = nullptr;
    std::function<void(const std::string&)> storeComplaint;  // a store that cannot be written
    bool wholeLines = false;  // a last line with no newline is an error (a pipe cut short)
    FamilySettings family;
    std::optional<std::array<std::string, 2>> storePages;  // tests: pages of their own
};
// Opens the script and the trace ("-": standard input and output), runs. Returns the process
// exit status; a script or trace that cannot be opened is a usage error (2). A signal that
// ends the game writes what is not yet kept and quits.
int runHeadless(const std::string& scriptPath, const std::string& tracePath, const DriverRun& run);
// Runs a script against a new game: 0 at the script's end or a quit, 2 for a script error,
// 1 when the art cannot be loaded. Errors go to `err`.
int runScript(const DriverRun& run, std::istream& script, std::ostream& trace, std::ostream& err);

}  // namespace vocales
