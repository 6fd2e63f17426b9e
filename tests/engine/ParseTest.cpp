// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers read from scripts, command lines and files: the whole text is the number, or none.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/Parse.hpp"

namespace {

TEST(Parse, AWholeNumberIsTheWholeTextOrNone) {
    struct Case {
        const char* text;
        std::optional<long> value;
    };
    // The twenty nines do not fit a 64-bit long, and overflow gives none rather than a clamped
    // value.
    const Case cases[] = {
        {"12", 12}, {"-3", -3}, {"0", 0}, {"", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt},
        {"1.5", std::nullopt}, {"+1", std::nullopt}, {"99999999999999999999", std::nullopt}, {"x", std::nullopt},
    };
    // The quotes in the message make empty text and stray spaces visible.
    for (const Case& c : cases) EXPECT_EQ(eng::parseWhole<long>(c.text), c.value) << '"' << c.text << '"';
    // Wrapping would turn -1 into the largest uint64_t.
    EXPECT_EQ(eng::parseWhole<uint64_t>("-1"), std::nullopt) << "no sign for an unsigned number";
    EXPECT_EQ(eng::parseWhole<uint32_t>("ff701d", 16), 0xff701du);
    EXPECT_EQ(eng::parseWhole<uint32_t>("#ff701d", 16), std::nullopt);
}

TEST(Parse, ANumberIsFinite) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Exact comparison works because 2.5, -0.25 and 1000 have exact binary forms. 1e999 is well
    // formed but beyond a double's range, so it is refused like inf.
    const Case cases[] = {
        {"2.5", 2.5}, {"-0.25", -0.25}, {"1e3", 1000}, {"", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"1e999", std::nullopt}, {"3px", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::parseNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(Parse, WordsSplitAtSpacesAndTabs) {
    // A run of separators, or one at either end, yields no empty word, and a dot does not split.
    EXPECT_EQ(eng::spaceWords("  tap\tcpPRA.botonColor  x "), (std::vector<std::string>{"tap", "cpPRA.botonColor", "x"}));
    EXPECT_TRUE(eng::spaceWords(" \t ").empty());
}

}  // namespace
