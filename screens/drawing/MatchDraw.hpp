// SPDX-License-Identifier: GPL-3.0-or-later
// Match drawing: the child draws a line from each vowel to its picture (or back). A line that
// starts on one clip of a pair and ends on the other matches the pair; a line that ends on any
// other vowel or picture wipes every line and match. Five matches win.
#pragma once
#include <string>
#include <vector>
#include <string>

#include "screens/drawing/DrawingTools.hpp"

namespace vocales {

class Main;

class MatchDraw {
public:
    explicit MatchDraw(Main& m);
    void setUp();
    // Every name the screen looks up.
    void declare(std::vector<std::string>& names) const;
    // After the menu's button: an empty drawing and the starting pen.
    void resetDrawing();

    // Match states: 0 nothing, 1 a line began on the picture, 2 on the vowel, 4 matched.
    int aletraprac = 0, eletraprac = 0, iletraprac = 0, oletraprac = 0, uletraprac = 0;

    void IntentalodenuevoFUN();
    void BarajearParctica();
    void onTouchdenuevoenPracBT();

private:
    void startTests(eng::Point p);
    void judge(eng::Point p);
    void win();
    void resetStates();
    bool shown() const;
    // Every way out clears the drawing and stops the pen.
    void leave();
    Main& m_;
    DrawingTools tools_;
};

}  // namespace vocales
