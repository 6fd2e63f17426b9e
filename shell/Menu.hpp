// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu: two pages of activity buttons, the letter-style, settings and exit buttons.
#pragma once

namespace vocales {

class Main;

class Menu {
public:
    explicit Menu(Main& m) : m_(m) {}
    void setUp();
    void onTouchSiguienteMenu();
    void onTouchAtrasMenu();

private:
    void showPage(int page);
    Main& m_;
};

}  // namespace vocales
