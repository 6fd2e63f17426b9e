// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.hpp"

#include <charconv>

#include "app/SettingsFile.hpp"

#ifndef VOCALES_VERSION
#define VOCALES_VERSION "0"
#endif

namespace vocales {

namespace {

enum class Takes { Nothing, Value };
enum class For { Both, Window, Headless };

struct Option {
    const char* name;
    Takes takes;
    For mode;
};

constexpr Option kOptions[] = {
    {"--help", Takes::Nothing, For::Both},      {"-h", Takes::Nothing, For::Both},
    {"--version", Takes::Nothing, For::Both},
    {"--headless", Takes::Nothing, For::Both},  {"--fullscreen", Takes::Nothing, For::Window},
    {"--windowed", Takes::Nothing, For::Window}, {"--assets", Takes::Value, For::Both},
    {"--data-dir", Takes::Value, For::Both},    {"--seed", Takes::Value, For::Both},
    {"--voices", Takes::Value, For::Both},
    {"--script", Takes::Value, For::Headless},  {"--trace", Takes::Value, For::Headless},
    {"--kiosk", Takes::Nothing, For::Both},     {"--no-kiosk", Takes::Nothing, For::Both},
    {"--adult-gate", Takes::Nothing, For::Both}, {"--no-adult-gate", Takes::Nothing, For::Both},
    {"--cursor", Takes::Nothing, For::Window},  {"--no-cursor", Takes::Nothing, For::Window},
};

const Option* find(const std::string& name) {
    for (auto& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine out;
    CommandLine& cl = out.line;
    bool headless = false;
    std::string windowOnly, headlessOnly;  // the first option given that belongs to one mode
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (name.rfind("--", 0) == 0) {
            if (auto eq = name.find('='); eq != std::string::npos) {
                value = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        const Option* o = find(name);
        if (!o) {
            out.error = (name.size() > 1 && name[0] == '-' ? "unknown option: " : "unexpected argument: ") + args[i];
            return out;
        }
        if (o->takes == Takes::Nothing && value) {
            out.error = name + " takes no value";
            return out;
        }
        if (o->takes == Takes::Value && !value) {
            if (i + 1 >= args.size()) {
                out.error = name + " needs a value";
                return out;
            }
            value = args[++i];
        }
        if (o->mode == For::Window && windowOnly.empty()) windowOnly = name;
        if (o->mode == For::Headless && headlessOnly.empty()) headlessOnly = name;

        if (name == "--help" || name == "-h") {
            cl.action = CommandLine::Action::Help;
            return out;
        }
        if (name == "--version") {
            cl.action = CommandLine::Action::Version;
            return out;
        }
        if (name == "--headless") headless = true;
        else if (name == "--fullscreen") cl.fullscreen = true;
        else if (name == "--windowed") cl.fullscreen = false;
        else if (name == "--kiosk" || name == "--no-kiosk") cl.kiosk = name == "--kiosk";
        else if (name == "--cursor" || name == "--no-cursor") cl.cursor = name == "--cursor";
        else if (name == "--adult-gate" || name == "--no-adult-gate") cl.adultGate = name == "--adult-gate";
        else if (name == "--assets") cl.assets = *value;
        else if (name == "--data-dir") cl.dataDir = *value;
        else if (name == "--voices") cl.voicesDir = *value;
        else if (name == "--script") cl.script = *value;
        else if (name == "--trace") cl.trace = *value;
        else if (name == "--seed") {
            uint64_t s = 0;
            const std::string& v = *value;
            auto r = std::from_chars(v.data(), v.data() + v.size(), s);
            if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) {
                out.error = "--seed needs a whole number, not: " + v;
                return out;
            }
            cl.seed = s;
        }
        // An empty folder name would mean "here" to some calls and "nothing" to others.
        if ((name == "--assets" || name == "--data-dir" || name == "--voices") && value->empty()) {
            out.error = name + " needs a folder";
            return out;
        }
    }
    if (headless && !windowOnly.empty()) out.error = windowOnly + " is for the window, not --headless";
    else if (!headless && !headlessOnly.empty()) out.error = headlessOnly + " needs --headless";
    cl.action = headless ? CommandLine::Action::Headless : CommandLine::Action::Window;
    return out;
}

const char* usageText() {
    return "usage: vocales [--fullscreen | --windowed] [--kiosk] [--no-cursor] [--no-adult-gate] [--assets DIR]\n"
           "               [--data-dir DIR] [--voices DIR] [--seed N]\n"
           "       vocales --headless [--seed N] [--data-dir DIR] [--script FILE] [--trace FILE] [--assets DIR]\n"
           "               [--voices DIR] [--kiosk] [--no-adult-gate]\n"
           "       vocales --help | --version\n";
}

std::string helpText() {
    return std::string(usageText()) +
           "\n"
           "Vocales: the five vowels a, e, i, o, u for young children, in pictures and sound.\n"
           "\n"
           "  --fullscreen      start full screen (F11 switches; Escape is the back key)\n"
           "  --windowed        start in a window (the usual start on a desktop)\n"
           "  --assets DIR      the game's pictures and sounds: a folder holding art/ and Sonidos/\n"
           "  --data-dir DIR    where the settings are kept (created if missing); without it,\n"
           "                    $XDG_DATA_HOME/Vocales/vocales or ~/.local/share/Vocales/vocales\n"
           "  --voices DIR      where a grown-up's recordings of the game's words are kept; without\n"
           "                    it, the folder voces beside the settings\n"
           "  --kiosk           kiosk mode: full screen, window-switching keys kept in the game, the\n"
           "                    exit and settings buttons behind the grown-ups' gate, the back key and\n"
           "                    leaving the front do not quit, no store links (--no-kiosk: off)\n"
           "  --no-cursor       hide the pointer, for touch screens (--cursor: show it); it also hides\n"
           "                    after a touch and comes back when the mouse moves\n"
           "  --no-adult-gate   store links open at a tap, without the grown-ups' gate (--adult-gate: on)\n"
           "  --seed N          seed the random source, so a run repeats exactly\n"
           "  --headless        run without a window or sound, driven by a script, writing a trace\n"
           "  --script FILE     headless input, one command a line (-, the default: standard input)\n"
           "  --trace FILE      where the headless trace goes (-, the default: standard output)\n"
           "  -h, --help        show this and exit\n"
           "  --version         show the version and exit\n"
           "\n"
           "Settings files, each overriding the one before, the command line last:\n"
           "  $XDG_CONFIG_DIRS/vocales/vocales.conf (usually /etc/xdg/vocales/vocales.conf), the machine's\n"
           "  $XDG_CONFIG_HOME/vocales/vocales.conf (usually ~/.config/vocales/vocales.conf), the user's\n"
           "Lines of key = value, # starts a comment:\n" +
           settingsHelp();
}

std::string versionText() { return std::string("vocales ") + VOCALES_VERSION; }

}  // namespace vocales
