// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game's files are: its pictures and sounds, and the folder that keeps the child's
// settings.
#pragma once
#include <optional>
#include <string>

namespace vocales {

// The assets folder: the one given; else share/vocales beside the program's bin folder (an
// installed game, wherever it was installed); else, for a program run from the folder it was
// built in, the source tree's. With none there, the installed place, so an error names it.
// `programPath` (argv[0]) is used only where the system cannot say where the program is.
std::string findAssets(const std::string& given, const std::string& programPath);

// What is wrong with an assets folder ("assets folder missing: DIR"), or nothing. Checks the
// folder itself and its two subfolders; the files inside are checked as they load.
std::optional<std::string> assetsProblem(const std::string& dir);

struct DataFolder {
    std::string dir;      // empty when there is no usable place
    std::string problem;  // why, when dir is empty
};
// The user's data folder: $XDG_DATA_HOME/Vocales/vocales, or ~/.local/share/Vocales/vocales
// when XDG_DATA_HOME is unset, empty or relative (the same folders as SDL's preferences path,
// which gives the place on other systems). A HOME that is not an existing folder is never
// created.
DataFolder userDataFolder();

// Why settings could not be kept in `dir`, or nothing: creates the folder if missing and
// writes, syncs and removes a small file, so a read-only or full disk shows now, not at quit.
std::optional<std::string> dataDirProblem(const std::string& dir);

}  // namespace vocales
