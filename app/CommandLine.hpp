// SPDX-License-Identifier: GPL-3.0-or-later
// The executable's command line: the window, the headless driver, --help and --version.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vocales {

struct CommandLine {
    enum class Action { Window, Headless, Help, Version };
    Action action = Action::Window;
    std::string assets;               // empty: found from where the program is
    std::string dataDir;              // empty: the user's data folder
    std::string voicesDir;            // empty: "voces" in the data folder
    std::optional<uint64_t> seed;     // empty: a random seed
    std::string script = "-";         // headless input (-: standard input)
    std::string trace = "-";          // headless trace (-: standard output)
    std::optional<bool> fullscreen;   // empty: the platform's usual start mode
    // Empty: as the settings files say.
    std::optional<bool> kiosk;
    std::optional<bool> cursor;
    std::optional<bool> adultGate;
};

struct ParsedCommandLine {
    CommandLine line;
    std::string error;  // one line, no newline; empty when the arguments are good
};

// Reads the arguments after the program name. `--name VALUE` and `--name=VALUE` both work;
// a later option overrides an earlier one; --help and --version win over what follows them.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

// The forms of the command, shown after a usage error.
const char* usageText();
// The forms and every option, for --help.
std::string helpText();
// "vocales VERSION".
std::string versionText();

}  // namespace vocales
