// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.hpp"

#include "app/SettingsFile.hpp"
#include "engine/platform/Parse.hpp"

#ifndef VOCALES_VERSION
// Used only when the build sets no version, and --version then prints "vocales 0". It has to stay
// a string, since versionText() appends it to one.
#define VOCALES_VERSION "0"
#endif

namespace vocales {

namespace {

// Decides in readOption() whether a value must come with the option or is refused.
enum class Takes { Nothing, Value };
// The one mode an option belongs to. It is judged after all the arguments are read, so `--trace
// FILE --headless` works in either order.
enum class For { Both, Window, Headless };

// What the option functions write to. `cl` refers to the caller's result, so a Reading must not
// outlive it. `headless` is kept apart from the action because the action is settled only after
// the last argument.
struct Reading {
    CommandLine& cl;
    bool headless = false;
};
// What an option does with its value; an error, or empty.
using Apply = std::string (*)(Reading&, const std::string& value);

// One row of the table below. The name includes its dashes and must match the argument exactly.
struct Option {
    const char* name;
    Takes takes;
    For mode;
    Apply apply;
};

// An empty folder name would mean "here" to some calls and "nothing" to others.
std::string folder(std::string& into, const char* option, const std::string& v) {
    // Stored even when it is refused; the error returned then stops the parsing.
    into = v;
    return v.empty() ? std::string(option) + " needs a folder" : std::string();
}

// On a bad number `cl.seed` stays as it was and the text is quoted back in the error. Zero is a
// seed like any other, because "none given" is the empty optional.
std::string seed(Reading& r, const std::string& v) {
    auto s = eng::parseWhole<uint64_t>(v);
    if (!s) return "--seed needs a whole number, not: " + v;
    r.cl.seed = *s;
    return {};
}

using A = CommandLine::Action;
using V = const std::string&;
// A new option needs a row here and a line in the help texts, which are written by hand. Paired
// options such as --kiosk and --no-kiosk write the same field, so the later one wins, and giving
// neither leaves it empty. The lambdas capture nothing, which is what lets them convert to plain
// function pointers.
constexpr Option kOptions[] = {
    {"--help", Takes::Nothing, For::Both, [](Reading& r, V) { r.cl.action = A::Help; return std::string(); }},
    {"-h", Takes::Nothing, For::Both, [](Reading& r, V) { r.cl.action = A::Help; return std::string(); }},
    {"--version", Takes::Nothing, For::Both, [](Reading& r, V) { r.cl.action = A::Version; return std::string(); }},
    {"--headless", Takes::Nothing, For::Both, [](Reading& r, V) { r.headless = true; return std::string(); }},
    {"--fullscreen", Takes::Nothing, For::Window, [](Reading& r, V) { r.cl.fullscreen = true; return std::string(); }},
    {"--windowed", Takes::Nothing, For::Window, [](Reading& r, V) { r.cl.fullscreen = false; return std::string(); }},
    {"--assets", Takes::Value, For::Both, [](Reading& r, V v) { return folder(r.cl.assets, "--assets", v); }},
    {"--data-dir", Takes::Value, For::Both, [](Reading& r, V v) { return folder(r.cl.dataDir, "--data-dir", v); }},
    {"--seed", Takes::Value, For::Both, seed},
    {"--voices", Takes::Value, For::Both, [](Reading& r, V v) { return folder(r.cl.voicesDir, "--voices", v); }},
    {"--script", Takes::Value, For::Headless, [](Reading& r, V v) { r.cl.script = v; return std::string(); }},
    {"--trace", Takes::Value, For::Headless, [](Reading& r, V v) { r.cl.trace = v; return std::string(); }},
    {"--kiosk", Takes::Nothing, For::Both, [](Reading& r, V) { r.cl.kiosk = true; return std::string(); }},
    {"--no-kiosk", Takes::Nothing, For::Both, [](Reading& r, V) { r.cl.kiosk = false; return std::string(); }},
    {"--adult-gate", Takes::Nothing, For::Both, [](Reading& r, V) { r.cl.adultGate = true; return std::string(); }},
    {"--no-adult-gate", Takes::Nothing, For::Both, [](Reading& r, V) { r.cl.adultGate = false; return std::string(); }},
    {"--cursor", Takes::Nothing, For::Window, [](Reading& r, V) { r.cl.cursor = true; return std::string(); }},
    {"--no-cursor", Takes::Nothing, For::Window, [](Reading& r, V) { r.cl.cursor = false; return std::string(); }},
};

// Whole names only: a shortened `--full` finds nothing. The pointer is into the constant table, so
// it stays good.
const Option* find(const std::string& name) {
    for (auto& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// The option at `args[i]` with its value (moving `i` past a value given apart); an error, or empty.
std::string readOption(const std::vector<std::string>& args, size_t& i, Reading& r, std::string& windowOnly,
                       std::string& headlessOnly) {
    std::string name = args[i];
    // Tells `--script=` (a value, though empty) from `--script` (none yet, so the next argument is
    // taken).
    std::optional<std::string> value;
    // Only long options are split at "=", so `-h=x` is looked up whole and reported as unknown.
    if (name.rfind("--", 0) == 0) {
        // The first "=" divides, so `--data-dir=/a=b` gives the value "/a=b". The value is copied
        // out before the name is cut short.
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
    }
    const Option* o = find(name);
    // A lone "-" counts as an unexpected argument, not an option. The argument is quoted whole,
    // with any "=value" part.
    if (!o) return (name.size() > 1 && name[0] == '-' ? "unknown option: " : "unexpected argument: ") + args[i];
    if (o->takes == Takes::Nothing && value) return name + " takes no value";
    if (o->takes == Takes::Value && !value) {
        if (i + 1 >= args.size()) return name + " needs a value";
        // Taken whatever it looks like, so `--script -` works. Moving `i` keeps the caller's loop
        // from reading the value as an option.
        value = args[++i];
    }
    // Only the first of each kind is kept, enough for the one-line error. The check itself waits,
    // since --headless may still follow.
    if (o->mode == For::Window && windowOnly.empty()) windowOnly = name;
    if (o->mode == For::Headless && headlessOnly.empty()) headlessOnly = name;
    return o->apply(r, value.value_or(""));
}

}  // namespace

// Stops at the first error, so the line may be half filled then: look at `error` before using it.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine out;
    Reading r{out.line};
    std::string windowOnly, headlessOnly;  // the first option given that belongs to one mode
    for (size_t i = 0; i < args.size(); ++i) {
        out.error = readOption(args, i, r, windowOnly, headlessOnly);
        if (!out.error.empty()) return out;
        // Returning here skips the mode check below, so `--trace FILE --help` shows the help
        // without complaint.
        if (out.line.action == A::Help || out.line.action == A::Version) return out;
    }
    // For example `--headless --cursor` fails here, and `--trace FILE` alone fails on the next
    // line.
    if (r.headless && !windowOnly.empty()) out.error = windowOnly + " is for the window, not --headless";
    else if (!r.headless && !headlessOnly.empty()) out.error = headlessOnly + " needs --headless";
    // Set even when the mode check has just failed; the error is what tells the caller not to go
    // on.
    out.line.action = r.headless ? A::Headless : A::Window;
    return out;
}

const char* usageText() {
    return "usage: vocales [--fullscreen | --windowed] [--kiosk] [--no-cursor] [--no-adult-gate] [--assets DIR]\n"
           "               [--data-dir DIR] [--voices DIR] [--seed N]\n"
           "       vocales --headless [--seed N] [--data-dir DIR] [--script FILE] [--trace FILE] [--assets DIR]\n"
           "               [--voices DIR] [--kiosk] [--no-adult-gate]\n"
           "       vocales --help | --version\n";
}

// Starts with usageText(), so the forms are written once, and ends with the settings keys from
// settingsHelp().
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

// The first part is made a std::string because two plain literals cannot be joined with +.
std::string versionText() { return std::string("vocales ") + VOCALES_VERSION; }

}  // namespace vocales
