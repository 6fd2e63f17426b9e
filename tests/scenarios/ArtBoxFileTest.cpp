// SPDX-License-Identifier: GPL-3.0-or-later
// The box file shipped with the art is the one the art makes: a stale one would make the game
// measure at start again, and one that disagreed with the art would misplace what it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/draw/Layout.hpp"

namespace {
// The first line where two box files differ, or "". librsvg on arm64 rounds a few rotated
// boxes otherwise in the last digit: numbers within a billionth of a stage pixel agree.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream as(a), bs(b);
    std::string la, lb;
    auto words = [](const std::string& line) {
        std::istringstream in(line);
        std::vector<std::string> out;
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    };
    while (true) {
        bool ga = bool(std::getline(as, la)), gb = bool(std::getline(bs, lb));
        if (!ga && !gb) return "";
        if (ga != gb) return ga ? la : lb;
        if (la == lb) continue;
        auto wa = words(la), wb = words(lb);
        if (wa.size() != wb.size() || wa.empty() || wa[0] != wb[0]) return la;
        // box #ID L T R B; text SIZE ADVANCE X1 Y1 X2 Y2 [TEXT]
        size_t from = wa[0] == "box" ? 2 : wa[0] == "text" ? 1 : wa.size(), to = wa[0] == "box" ? 6 : 7;
        if (from == wa.size() || wa.size() < to) return la;
        for (size_t i = 0; i < wa.size(); ++i) {
            if (i < from || i >= to) {
                if (wa[i] != wb[i]) return la;
            } else if (!(std::abs(std::stod(wa[i]) - std::stod(wb[i])) < 1e-9)) {
                return la;
            }
        }
    }
}
}  // namespace

TEST(ArtBoxFile, TheBoxFileIsUpToDate) {
    std::string dir = std::string(ASSETS) + "/art";
    eng::ArtLibrary measured(dir, false);
    eng::Layout fresh(measured);
    fresh.loadDir();
    std::ifstream in(dir + "/" + eng::ArtLibrary::BoxFileName, std::ios::binary);
    std::stringstream shipped;
    shipped << in.rdbuf();
    EXPECT_EQ(firstDifference(shipped.str(), measured.boxFile()), "")
        << "assets/art/ink-boxes is out of date: build and run build/vocales_ink_boxes";

    eng::ArtLibrary cached(dir);
    eng::Layout layout(cached);
    layout.loadDir();
    EXPECT_TRUE(cached.measuredHere().empty()) << cached.measuredHere().front() << " was measured at start";
    auto texts = cached.textsMeasuredHere();
    EXPECT_TRUE(texts.empty()) << texts.front() << " was measured at start";
}
