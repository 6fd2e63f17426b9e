// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu's two pages.
#include "Harness.hpp"

using vocales::test::kToMenu;
using vocales::test::play;

namespace {
// The order matters: the tests below match expected positions to these names by index. The first
// five stand in the upper row on page one, the last five on page two.
const char* kButtons[] = {"AprenderBT", "colorearBT",  "DibujaBT", "UneBT",     "SiguienteMenuBT",
                          "AtrasMenuBT", "globosBT", "VueloBT",  "MemoriaBT", "RompeBT"};
std::string dumpAll() {
    std::string s;
    // The dumps come after a script's taps, so they show where those taps left the buttons.
    for (auto* b : kButtons) s += std::string("dump ") + b + "\n";
    return s + "dump introMenu\n";
}
// "x,y" of a dumped button.
std::string at(const vocales::test::Run& r, const std::string& name) {
    // Positions are compared as text, so an expected pair must match the dump's number format
    // exactly.
    auto d = r.dump(name);
    return vocales::test::dumpField(d, "x") + "," + vocales::test::dumpField(d, "y");
}
}  // namespace

TEST(Menu, PagesMoveTheTenButtonsBetweenTheRowAndTheParking) {
    auto r = play(std::string(kToMenu) + "tap SiguienteMenuBT\n" + dumpAll());
    ASSERT_EQ(r.exit, 0) << r.err;
    // AprenderBT, index 0, goes from 4,200 to 211,608, while AtrasMenuBT, index 5, takes 4,200.
    // The parked heights here vary from 606 to 608; after going back they are all 608.
    std::vector<std::string> page2 = {"211,608", "370,607", "529,606", "689,606", "848,608",
                                      "4,200",   "164,200", "323,200", "483,200", "642,200"};
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(at(r, kButtons[i]), page2[i]) << kButtons[i];
    EXPECT_EQ(r.dumped("introMenu").frame, 8) << r.dump("introMenu");
    EXPECT_TRUE(r.dumped("introMenu").playing) << r.dump("introMenu");

    auto back = play(std::string(kToMenu) + "tap SiguienteMenuBT\ntick 3\ntap AtrasMenuBT\n" + dumpAll());
    std::vector<std::string> page1 = {"4,200",   "164,200", "323,200", "483,200", "642,200",
                                      "211,608", "370,608", "529,608", "689,608", "848,608"};
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(at(back, kButtons[i]), page1[i]) << kButtons[i];
    EXPECT_EQ(back.dumped("introMenu").frame, 17);
    EXPECT_TRUE(back.dumped("introMenu").playing);
}

TEST(Menu, TheNextPageButtonStaysBoundInTheParkingRow) {
    // From page 2 the next-page button is parked; pressed there it replays the stretch and moves nothing.
    auto r = play(std::string(kToMenu) + "tap SiguienteMenuBT\ntick 12\ntap SiguienteMenuBT\n" + dumpAll());
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(at(r, "SiguienteMenuBT"), "848,608");
    EXPECT_EQ(at(r, "globosBT"), "164,200");
    // The 12 ticks between the presses matter: without them, frame 8 could simply be left over
    // from the first press.
    EXPECT_EQ(r.dumped("introMenu").frame, 8);
    EXPECT_TRUE(r.dumped("introMenu").playing);
}

TEST(Menu, ComingBackFromAnActivityShowsPageOne) {
    auto r = play(std::string(kToMenu) + "tap SiguienteMenuBT\ntap globosBT\ntap ahomeBTGlobos\n" + dumpAll());
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(at(r, "AprenderBT"), "4,200");
    // On page two globosBT would be at 164,200.
    EXPECT_EQ(at(r, "globosBT"), "370,608");
    // Frame 1, not the 17 that AtrasMenuBT leads to: the return starts introMenu over.
    EXPECT_EQ(r.dumped("introMenu").frame, 1);
    EXPECT_TRUE(r.dumped("introMenu").playing);
}
