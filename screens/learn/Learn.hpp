// SPDX-License-Identifier: GPL-3.0-or-later
// The Learn screen: five vowel cards, each playing its vowel's segment of one animation.
#pragma once
#include <string>
#include <vector>

namespace vocales {

class Main;

class Learn {
public:
    explicit Learn(Main& m);
    void setUp();
    // Every name the screen looks up.
    void declare(std::vector<std::string>& names) const;
    void clearSeen();
    bool allSeen() const { return AprenderA && AprenderE && AprenderI && AprenderO && AprenderU; }

    bool AprenderA = false, AprenderE = false, AprenderI = false, AprenderO = false, AprenderU = false;

private:
    void onTouchCard(int start);
    void checkWin();
    Main& m_;
};

}  // namespace vocales
