// SPDX-License-Identifier: GPL-3.0-or-later
// The box file shipped with the art is the one the art makes: a stale one would make the game
// measure at start again, and one that disagreed with the art would misplace what it draws.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Layout.hpp"

TEST(ShippedArt, TheBoxFileIsUpToDate) {
    std::string dir = std::string(ASSETS) + "/art";
    eng::ArtLibrary measured(dir, false);
    eng::Layout fresh(measured);
    fresh.loadDir();
    std::ifstream in(dir + "/" + eng::ArtLibrary::BoxFileName, std::ios::binary);
    std::stringstream shipped;
    shipped << in.rdbuf();
    EXPECT_TRUE(shipped.str() == measured.boxFile())
        << "assets/art/ink-boxes is out of date: build and run build/vocales_ink_boxes";

    eng::ArtLibrary cached(dir);
    eng::Layout layout(cached);
    layout.loadDir();
    EXPECT_TRUE(cached.measuredHere().empty()) << cached.measuredHere().front() << " was measured at start";
}
