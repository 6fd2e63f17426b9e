// SPDX-License-Identifier: GPL-3.0-or-later
// The box file shipped with the art is the one the art makes: a stale one would make the game
// measure at start again, and one that disagreed with the art would misplace what it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/draw/Layout.hpp"

namespace {
// The first line where two box files differ, or "". librsvg on arm64 rounds a few rotated
// boxes otherwise in the last digit: numbers within a billionth of a stage pixel agree.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream as(a), bs(b);
    std::string la, lb;
    while (true) {
        bool ga = bool(std::getline(as, la)), gb = bool(std::getline(bs, lb));
        if (!ga && !gb) return "";
        if (ga != gb) return ga ? la : lb;
        if (la == lb) continue;
        std::istringstream wa(la), wb(lb);
        std::string ka, kb, ia, ib;
        wa >> ka >> ia;
        wb >> kb >> ib;
        if (ka != "box" || ka != kb || ia != ib) return la;
        for (int i = 0; i < 4; ++i) {
            double x = NAN, y = NAN;
            wa >> x;
            wb >> y;
            if (!(std::abs(x - y) < 1e-9)) return la;
        }
        if (!wa.eof() || !wb.eof()) return la;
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
}
