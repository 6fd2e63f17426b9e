// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsFile.hpp"

#include "engine/platform/Parse.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <charconv>
#include <sstream>

namespace vocales {

namespace {

using LS = LaunchSettings;
using Apply = std::optional<std::string> (*)(LaunchSettings&, const std::string& value);

// A yes-or-no setting. Returns what is wrong with the value, if anything.
template <auto Member>
std::optional<std::string> flag(LaunchSettings& s, const std::string& v) {
    std::string low = v;
    // The lambda takes an unsigned char because std::tolower is undefined for a negative char,
    // which a byte above 0x7f can be.
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (low == "true" || low == "yes" || low == "on" || low == "1") s.*Member = true;
    else if (low == "false" || low == "no" || low == "off" || low == "0") s.*Member = false;
    else return std::string("true or false");
    return std::nullopt;
}

// The inclusive bounds are template arguments, so each range yields a plain function that fits
// Apply. With 1 and 4, "5" is refused and the member keeps what an earlier line or file gave it.
template <auto Member, int Low, int High>
std::optional<std::string> whole(LaunchSettings& s, const std::string& v) {
    auto n = eng::parseWhole<int>(v);
    if (!n || *n < Low || *n > High) return "a whole number from " + std::to_string(Low) + " to " + std::to_string(High);
    s.*Member = *n;
    return std::nullopt;
}

// A folder named in full: a file read by every user must not depend on where the game starts.
template <auto Member>
std::optional<std::string> folder(LaunchSettings& s, const std::string& v) {
    // Only the form is checked, not that the folder exists. "~/voces" is refused, since nothing
    // here expands the tilde.
    if (v.empty() || v[0] != '/') return std::string("a folder's full path (starting with /)");
    s.*Member = v;
    return std::nullopt;
}

// Takes one setting from `over` into `base`, when `over` sets it.
template <auto Member>
void take(LaunchSettings& base, const LaunchSettings& over) {
    // Tests whether the optional holds a value, not the value itself: an explicit false in `over`
    // still replaces a true in `base`.
    if (over.*Member) base.*Member = over.*Member;
}

// Ties a setting's name to the functions that parse and merge it. Reading, overlaying and the help
// text all loop over the table of these, so a new setting needs a LaunchSettings field and one
// row.
struct Key {
    const char* name;
    const char* values;
    const char* help;
    Apply apply;
    void (*merge)(LaunchSettings&, const LaunchSettings&);
};

// Every setting a file can hold: one line each.
constexpr Key kKeys[] = {
    {"fullscreen", "true|false", "start full screen", flag<&LS::fullscreen>, take<&LS::fullscreen>},
    {"kiosk", "true|false", "kiosk mode (see --kiosk)", flag<&LS::kiosk>, take<&LS::kiosk>},
    {"cursor", "true|false", "show the pointer (false: hidden, for touch screens)", flag<&LS::cursor>, take<&LS::cursor>},
    {"adult-gate", "true|false", "store links wait behind the grown-ups' gate", flag<&LS::adultGate>, take<&LS::adultGate>},
    {"music", "1..4", "music level of a first launch (1 silent, 2 usual, 4 loudest)", whole<&LS::music, 1, 4>, take<&LS::music>},
    {"voices", "/FOLDER", "a grown-up's recordings every user hears, where they kept none of their own",
     folder<&LS::voices>, take<&LS::voices>},
};

constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr size_t kMaxWarningsPerFile = 10;

// The set includes \r, so files with CRLF line ends read the same; \n is already gone after
// getline.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\f\v");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\f\v");
    return s.substr(a, b - a + 1);
}

// Fit for one terminal line, whatever bytes the file held.
std::string shown(const std::string& s) {
    std::string out;
    for (char ch : s) {
        // Tested before appending, so exactly 60 characters pass whole and a 61st turns into
        // "...".
        if (out.size() >= 60) return out + "...";
        auto c = static_cast<unsigned char>(ch);
        out += c >= 0x20 && c < 0x7f ? ch : '?';
    }
    return out;
}

}  // namespace

LaunchSettings overlay(LaunchSettings base, const LaunchSettings& over) {
    for (auto& k : kKeys) k.merge(base, over);
    return base;
}

void readSettings(const std::string& text, const std::string& where, LaunchSettings& into,
                  std::vector<std::string>& warnings) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    size_t warned = 0, unshown = 0;
    auto warn = [&](const std::string& w) {
        // `lineNo` is captured by reference and names the line being read. A line warns at most
        // once, so 13 bad lines give ten warnings and a closing "3 more lines ignored".
        if (warned++ < kMaxWarningsPerFile) warnings.push_back(where + ":" + std::to_string(lineNo) + ": " + w);
        else ++unshown;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        // A comment runs from a # at the start or after a space to the end of the line.
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                // A # inside a word stays: "/srv/a#b" is kept whole, while "3 # loud" is cut to "3
                // " and trimmed below.
                line.resize(i);
                break;
            }
        line = trim(line);
        if (line.empty()) continue;
        // Splits at the first =, so a value may contain others: "voices = /a=b" gives "/a=b".
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            warn("not a setting (key = value): \"" + shown(line) + "\", ignored");
            continue;
        }
        std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        const Key* k = nullptr;
        for (auto& c : kKeys)
            if (key == c.name) k = &c;
        if (!k) {
            warn("unknown setting \"" + shown(key) + "\", ignored");
            continue;
        }
        // `apply` writes only a value it accepts, so the last good line for a key wins and a bad
        // one leaves the earlier value.
        if (auto wrong = k->apply(into, value))
            warn(key + " takes " + *wrong + ", not \"" + shown(value) + "\"; ignored");
    }
    if (unshown) warnings.push_back(where + ": " + std::to_string(unshown) + " more lines ignored");
}

std::vector<std::string> settingsFiles(const char* configDirs, const char* configHome, const char* home) {
    const std::string tail = "/vocales/vocales.conf";
    // "/a:/b" gives the file under /b, then the one under /a, then the user's.
    std::vector<std::string> machine;
    std::string dirs = configDirs && *configDirs ? configDirs : "/etc/xdg";
    std::stringstream ss(dirs);
    std::string d;
    // Only absolute folders count; the first named is the most important, so it comes last.
    while (std::getline(ss, d, ':'))
        if (!d.empty() && d[0] == '/') machine.insert(machine.begin(), d + tail);
    std::string user;
    // A relative folder counts as unset and falls back to HOME; with neither usable, no user file
    // is listed.
    if (configHome && configHome[0] == '/') user = configHome;
    else if (home && home[0] == '/') user = std::string(home) + "/.config";
    if (!user.empty()) machine.push_back(user + tail);
    return machine;
}

LaunchSettings loadSettings(const std::vector<std::string>& files, std::vector<std::string>& warnings) {
    LaunchSettings s;
    for (const std::string& f : files) {
        // O_NONBLOCK keeps a FIFO at this path from holding up the launch until a writer appears;
        // the check below then turns it away.
        int fd = ::open(f.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            if (errno != ENOENT && errno != ENOTDIR) warnings.push_back(f + ": cannot be read, ignored");
            continue;
        }
        struct stat st {};
        // Asks the open descriptor, not the path, so the file checked is the one read.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > kMaxFileBytes) {
            warnings.push_back(f + ": not a settings file (a regular file of at most 64 KiB), ignored");
            ::close(fd);
            continue;
        }
        std::string text;
        char buf[4096];
        ssize_t n;
        while (text.size() <= kMaxFileBytes && (n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
        ::close(fd);
        // The file can grow after fstat; the loop stops once past the limit and the excess is
        // dropped here.
        if (text.size() > kMaxFileBytes) text.resize(kMaxFileBytes);
        // Every file is read into the same `s`, so a later one overrides key by key.
        readSettings(text, f, s, warnings);
    }
    return s;
}

std::string settingsHelp() {
    std::string out;
    for (auto& k : kKeys) {
        std::string left = std::string("  ") + k.name + " = " + k.values;
        // "  music = 1..4" is 14 characters and is padded to 24; "  fullscreen = true|false" is 25
        // and gets two spaces instead.
        if (left.size() < 24) left.resize(24, ' ');
        else left += "  ";
        out += left + k.help + "\n";
    }
    return out;
}

}  // namespace vocales
