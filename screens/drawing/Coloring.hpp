// SPDX-License-Identifier: GPL-3.0-or-later
// The colouring book: five pages, one per vowel, each with its letter and its picture cut into
// parts. The child picks a paint and taps a part to fill it; the page buttons turn the pages
// and say the vowel.
#pragma once
#include <string>
#include <vector>
#include <string>

#include "engine/scene/Node.hpp"

namespace vocales {

class Main;

class Coloring {
public:
    explicit Coloring(Main& m) : m_(m) {}
    void setUp();
    // Every name the screen looks up.
    void declare(std::vector<std::string>& names) const;

    std::string currentColorCOL = "ff701d";

    void showPage(int vowel);
    void setCurrentColorCOL(eng::Node& swatch, eng::Point p);
    void starOnClickCOL(eng::Node& part, eng::Point p);

private:
    Main& m_;
};

}  // namespace vocales
