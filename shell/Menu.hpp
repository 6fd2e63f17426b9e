// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu: two pages of activity buttons, the letter-style, settings and exit buttons.
#pragma once
#include <string>
#include <vector>

namespace vocales {

class Main;

class Menu {
public:
    explicit Menu(Main& m) : m_(m) {}
    void setUp();
    // Every name the screen looks up.
    void declare(std::vector<std::string>& names) const;
    void onTouchSiguienteMenu();
    void onTouchAtrasMenu();

private:
    void showPage(int page);
    Main& m_;
};

}  // namespace vocales
