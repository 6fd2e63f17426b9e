// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what each form of arguments asks for, and what the executable answers.
#include <gtest/gtest.h>

#include <cctype>

#include "Process.hpp"
#include "app/CommandLine.hpp"

using vocales::CommandLine;
using vocales::parseCommandLine;
using Action = CommandLine::Action;

namespace {

// Checks the parser on its own and then the built executable. The parser tests walk tables of
// arguments: describe flattens a parsed line into one string that leaves out whatever has its
// default, so a row states just what its arguments changed, in describe's order and not theirs.
// The later tests run the program through spawn and look at exit status, stdout and stderr: 0 for
// an answer, 2 for a mistake in the arguments, 1 when there is no display.
std::string describe(const CommandLine& c) {
    // Indexed by the value of Action, so the order must follow that enum.
    const char* actions[] = {"window", "headless", "help", "version"};
    std::string s = actions[int(c.action)];
    if (!c.assets.empty()) s += " assets=" + c.assets;
    if (!c.dataDir.empty()) s += " data=" + c.dataDir;
    if (!c.voicesDir.empty()) s += " voices=" + c.voicesDir;
    // Tests that a seed was given, not its value, so a seed of 0 would still be shown.
    if (c.seed) s += " seed=" + std::to_string(*c.seed);
    // A script or trace of "-" is left out, so --trace - reads the same as no --trace.
    if (c.script != "-") s += " script=" + c.script;
    if (c.trace != "-") s += " trace=" + c.trace;
    // Three states: not given prints nothing, given prints fullscreen or windowed.
    if (c.fullscreen) s += *c.fullscreen ? " fullscreen" : " windowed";
    return s;
}

}  // namespace

// The seed 18446744073709551615 is 2^64 - 1, the largest that fits 64 bits. --data-dir=/x=y is
// split at the first =, so the value keeps the second. In --script --trace --headless the script
// is a file called --trace, and no trace is set. Of --version and --help, the first one met
// answers.
TEST(CommandLine, GoodArgumentsSayWhatToRun) {
    struct Case {
        std::vector<std::string> args;
        const char* means;
    } cases[] = {
        {{}, "window"},
        {{"--fullscreen"}, "window fullscreen"},
        {{"--windowed"}, "window windowed"},
        {{"--fullscreen", "--windowed"}, "window windowed"},  // the later one wins
        {{"--assets", "/a", "--data-dir", "/d", "--seed", "3"}, "window assets=/a data=/d seed=3"},
        {{"--headless"}, "headless"},
        {{"--script", "s.txt", "--headless", "--trace", "-", "--seed", "18446744073709551615"},
         "headless seed=18446744073709551615 script=s.txt"},
        {{"--headless", "--seed=7", "--data-dir=/x=y", "--script=-"}, "headless data=/x=y seed=7"},
        {{"--headless", "--seed", "1", "--seed", "2"}, "headless seed=2"},
        {{"--headless", "--voices", "/v"}, "headless voices=/v"},
        {{"--script", "--trace", "--headless"}, "headless script=--trace"},  // a value is taken as it comes
        {{"--help"}, "help"},
        {{"-h"}, "help"},
        {{"--version"}, "version"},
        {{"--headless", "--help", "--no-such-option"}, "help"},  // --help answers, whatever follows
        {{"--version", "--help"}, "version"},
    };
    for (auto& c : cases) {
        auto p = parseCommandLine(c.args);
        EXPECT_EQ(p.error, "") << ::testing::PrintToString(c.args);
        EXPECT_EQ(describe(p.line), c.means) << ::testing::PrintToString(c.args);
    }
}

// Errors are compared whole, wording included. 18446744073709551616 is 2^64, one more than the
// largest seed accepted above. Arguments are read in order: --bogus before --help is an error,
// while --help before an unknown option answers. A clash between options does not depend on their
// order: --windowed --headless fails just as --headless --fullscreen does.
TEST(CommandLine, BadArgumentsGiveOneLineSayingWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--fulscreen"}, "unknown option: --fulscreen"},
        {{"-x"}, "unknown option: -x"},
        {{"game.txt"}, "unexpected argument: game.txt"},
        {{"--headless", "-"}, "unexpected argument: -"},
        {{"--headless", "--seed"}, "--seed needs a value"},
        {{"--assets"}, "--assets needs a value"},
        {{"--headless", "--seed", "x1"}, "--seed needs a whole number, not: x1"},
        {{"--headless", "--seed", "-1"}, "--seed needs a whole number, not: -1"},
        {{"--headless", "--seed", "18446744073709551616"}, "--seed needs a whole number, not: 18446744073709551616"},
        {{"--headless", "--seed="}, "--seed needs a whole number, not: "},
        {{"--assets="}, "--assets needs a folder"},
        {{"--headless", "--data-dir", ""}, "--data-dir needs a folder"},
        {{"--voices="}, "--voices needs a folder"},
        {{"--windowed=yes"}, "--windowed takes no value"},
        {{"--script", "s.txt"}, "--script needs --headless"},
        {{"--trace=t"}, "--trace needs --headless"},
        {{"--headless", "--fullscreen"}, "--fullscreen is for the window, not --headless"},
        {{"--windowed", "--headless"}, "--windowed is for the window, not --headless"},
        {{"--bogus", "--help"}, "unknown option: --bogus"},
    };
    for (auto& c : cases) {
        auto p = parseCommandLine(c.args);
        EXPECT_EQ(p.error, c.error) << ::testing::PrintToString(c.args);
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
    }
}

// The executable itself: what goes to which stream, and the exit status.
TEST(CommandLine, TheProgramAnswersHelpVersionAndMistakes) {
    using vocales::test::spawn;
    auto env = vocales::test::sanitizerEnv();  // no DISPLAY: a run that opened a window would fail

    auto help = spawn(VOCALES_EXE, {{"--help"}, env});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // rfind with position 0 can match only at the start, so this asks whether the output begins
    // with the usage text; more may follow it.
    EXPECT_EQ(help.out.rfind(vocales::usageText(), 0), 0u) << help.out;
    // The two spaces after the name are the gap before an option's explanation, so a mention
    // followed by a single space does not count.
    for (const char* o : {"--fullscreen", "--windowed", "--assets DIR", "--data-dir DIR", "--voices DIR", "--seed N", "--headless",
                          "--script FILE", "--trace FILE", "--help", "--version"})
        EXPECT_NE(help.out.find(o + std::string("  ")), std::string::npos) << o << " is not explained";

    auto version = spawn(VOCALES_EXE, {{"--version"}, env});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    // "vocales" and a version of three numbers.
    std::string v = version.out.rfind("vocales ", 0) == 0 ? version.out.substr(8) : "";
    // For 1.2.3 the loop stops before the newline, counts two dots and finds digits elsewhere. A
    // dot counts only with a digit after it; in 1..2 or 1.2. the stray dot falls to the digit test
    // and fails.
    int dots = 0;
    bool digits = !v.empty() && v.back() == '\n' && std::isdigit(static_cast<unsigned char>(v[0]));
    for (size_t i = 0; digits && i + 1 < v.size(); ++i) {
        if (v[i] == '.' && std::isdigit(static_cast<unsigned char>(v[i + 1]))) ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(v[i]))) digits = false;
    }
    EXPECT_TRUE(digits && dots == 2) << version.out;

    struct Mistake {
        std::vector<std::string> args;
        const char* first;
    } mistakes[] = {
        {{"--frobnicate"}, "vocales: unknown option: --frobnicate\n"},
        {{"--headless", "--trace"}, "vocales: --trace needs a value\n"},
        {{"--headless", "--windowed"}, "vocales: --windowed is for the window, not --headless\n"},
    };
    // stderr must be exactly the one line followed by the usage text, and the status 2 sets a bad
    // argument apart from the 1 of a failed start.
    for (auto& m : mistakes) {
        auto r = spawn(VOCALES_EXE, {m.args, env});
        EXPECT_EQ(r.status, 2) << m.first;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, m.first + std::string(vocales::usageText()));
    }
}

// Without a display the window game would play where nobody sees it: it says so and ends, and
// touches nothing. A video driver chosen on purpose is tried as asked; a display named that
// cannot be opened is said to be so, not played into SDL's invisible fallback.
TEST(CommandLine, WithoutADisplayTheWindowSaysSoAndEnds) {
    namespace fs = std::filesystem;
    const std::string hint = "vocales: no display (set DISPLAY or WAYLAND_DISPLAY, or use --headless)\n";
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::vector<std::string> args;
        bool ours;  // our one line, else a "no display: " line saying why
    } cases[] = {
        {"nothing set", {}, {}, true},
        {"empty DISPLAY and WAYLAND_DISPLAY", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {"--fullscreen"}, true},
        {"an empty driver asked for", {{"SDL_VIDEODRIVER", ""}}, {"--windowed"}, true},
        {"a driver asked for", {{"SDL_VIDEODRIVER", "no-such-driver"}}, {}, false},
        {"a display that is not there", {{"DISPLAY", ":98765"}, {"WAYLAND_DISPLAY", ""}, {"SDL_AUDIODRIVER", "dummy"},
          {"XDG_RUNTIME_DIR", "/nonexistent"}}, {}, false},
    };
    for (auto& c : cases) {
        fs::path home = vocales::test::testsTemp() / ("display-" + std::to_string(::getpid()));
        fs::remove_all(home);
        // Empty at the start of each case, so anything found in it later was written during the
        // run.
        fs::create_directories(home);
        vocales::test::Spawn s{c.args, vocales::test::sanitizerEnv()};
        // HOME is set first and the case's own variables after it, so a case can override what is
        // set here.
        s.env["HOME"] = home.string();
        for (auto& [k, v] : c.env) s.env[k] = v;
        auto r = vocales::test::spawn(VOCALES_EXE, s);
        EXPECT_EQ(r.status, 1) << c.what << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.what;
        // When no display or driver is named, the whole hint is fixed and must come before the
        // settings folder is made. Otherwise just the beginning is fixed, because the reason after
        // it varies.
        if (c.ours) {
            EXPECT_EQ(r.err, hint) << c.what;
            EXPECT_TRUE(fs::is_empty(home)) << c.what << ": the settings folder was made";
        } else {
            EXPECT_EQ(r.err.rfind("vocales: no display: ", 0), 0u) << c.what << ": " << r.err;
            EXPECT_EQ(vocales::test::lineCount(r.err), 1u) << c.what << ": " << r.err;
        }
        fs::remove_all(home);
    }
}
