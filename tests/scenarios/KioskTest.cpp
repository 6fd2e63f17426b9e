// SPDX-License-Identifier: GPL-3.0-or-later
// Kiosk mode: the child cannot leave. Exit and settings wait behind the grown-ups' gate, the
// back and home keys and leaving the front do nothing, and the rest plays as without it.
#include "PuzzleBoard.hpp"

using vocales::test::gateAnswer;
using vocales::test::kToMenu;
using vocales::test::kToStyle;
using vocales::test::parseDump;
using vocales::test::playRun;

namespace {

vocales::DriverRun kiosk() {
    vocales::DriverRun run{ASSETS, {}, 1};
    run.family.kiosk = true;
    return run;
}

}  // namespace

TEST(Kiosk, ExitAndSettingsWaitBehindTheGateAndPassingItDoesWhatTheButtonDoes) {
    struct Case {
        const char* what;
        std::string to, button, passed;  // the last trace line once the gate is passed
    } cases[] = {
        {"style screen exit", kToStyle, "SalirselectextBT", "quit"},
        {"menu exit", kToMenu, "SalirBT", "quit"},
        {"style screen settings", kToStyle, "BtConfig", "goto Settings 1:51"},
        {"menu settings", kToMenu, "BtConfig", "goto Settings 1:51"},
    };
    for (auto& c : cases) {
        std::string asked = c.to + "tap " + c.button + "\n";
        auto shown = playRun(kiosk(), asked + "dump PuertaAdultoMC\ndump PuertaInstruccion\n");
        ASSERT_EQ(shown.exit, 0) << c.what << ": " << shown.err;
        EXPECT_TRUE(parseDump(shown.dump("PuertaAdultoMC")).visible) << c.what;
        EXPECT_TRUE(shown.matching(" quit").empty()) << c.what;
        EXPECT_TRUE(shown.matching("goto Settings").empty()) << c.what;

        auto passed = playRun(kiosk(), asked + "tap " + gateAnswer(shown) + "\n");
        ASSERT_EQ(passed.exit, 0) << c.what << ": " << passed.err;
        ASSERT_FALSE(passed.trace.empty());
        std::string last = passed.trace.back();
        EXPECT_EQ(last.substr(last.find(' ') + 1), c.passed) << c.what;

        auto refused = playRun(kiosk(), asked + "tap 30 30\ndump PuertaAdultoMC\n");
        EXPECT_TRUE(refused.matching(" quit").empty()) << c.what;
        EXPECT_TRUE(refused.matching("goto Settings").empty()) << c.what;
    }
}

TEST(Kiosk, DeviceKeysAndLeavingTheFrontDoNotQuit) {
    for (const char* event : {"key back", "key home", "deactivate"}) {
        auto r = playRun(kiosk(), std::string(kToMenu) + event + "\nactivate\ntap SiguienteMenuBT\ntap RompeBT\n" + event +
                                      "\ntick 5\n");
        ASSERT_EQ(r.exit, 0) << event << ": " << r.err;
        EXPECT_TRUE(r.matching(" quit").empty()) << event;
        EXPECT_TRUE(r.has("@25 goto Puzzle 2:10")) << event << ": the game plays on";
    }
    // Without kiosk mode the same events still quit at once.
    for (const char* event : {"key back", "deactivate"}) {
        auto r = playRun({ASSETS, {}, 1}, std::string(kToMenu) + event + "\n");
        EXPECT_EQ(r.trace.back(), "@25 quit") << event;
    }
}
