// SPDX-License-Identifier: GPL-3.0-or-later
// The settings a family or a school sets once: the machine's file, then the user's, then the
// command line, each overriding the one before. A file holds plain `key = value` lines with `#`
// comments; a line that cannot be used gives one warning and the rest still applies.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace vocales {

struct LaunchSettings {
    std::optional<bool> fullscreen;
    std::optional<bool> kiosk;
    std::optional<bool> cursor;
    std::optional<bool> adultGate;
    std::optional<int> music;  // the music level of a first launch
    std::optional<std::string> voices;  // a grown-up's recordings for every user, read only
};

// What `over` sets replaces what `base` holds.
LaunchSettings overlay(LaunchSettings base, const LaunchSettings& over);

// Reads the text of one file (named `where` in warnings) into `into`. Each line that cannot be
// used adds one warning line, without newline, and is skipped.
void readSettings(const std::string& text, const std::string& where, LaunchSettings& into,
                  std::vector<std::string>& warnings);

// The settings files in the order they apply, from the values of XDG_CONFIG_DIRS,
// XDG_CONFIG_HOME and HOME (null or empty: unset): the machine's folders, the least important
// first, then the user's.
std::vector<std::string> settingsFiles(const char* configDirs, const char* configHome, const char* home);

// Reads those of `files` that exist, in order. A file that is not a readable regular file of
// reasonable size gives a warning; a missing one is simply not there.
LaunchSettings loadSettings(const std::vector<std::string>& files, std::vector<std::string>& warnings);

// The keys and their values, for --help.
std::string settingsHelp();

}  // namespace vocales
