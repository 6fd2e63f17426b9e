// SPDX-License-Identifier: GPL-3.0-or-later
#include "Menu.hpp"

#include <array>

#include "Main.hpp"

namespace vocales {

namespace {
// Each page puts its five buttons in the row at y = 200 and parks the other five lower down.
struct Place {
    const char* button;
    double x1, y1, x2, y2;  // on page 1, on page 2
};
// The two pages trade places: AprenderBT stands at (4, 200) on page 1, and on page 2 AtrasMenuBT
// takes that spot, coming from (211, 608). Both declare and showPage run over this table, so a
// button added here is declared and placed without further code.
constexpr std::array<Place, 10> kPlaces{{
    {"AprenderBT", 4, 200, 211, 608},
    {"colorearBT", 164, 200, 370, 607},
    {"DibujaBT", 323, 200, 529, 606},
    {"UneBT", 483, 200, 689, 606},
    {"SiguienteMenuBT", 642, 200, 848, 608},
    {"AtrasMenuBT", 211, 608, 4, 200},
    {"globosBT", 370, 608, 164, 200},
    {"VueloBT", 529, 608, 323, 200},
    {"MemoriaBT", 689, 608, 483, 200},
    {"RompeBT", 848, 608, 642, 200},
}};

}  // namespace

void Menu::declare(std::vector<std::string>& n) const {
    for (auto& p : kPlaces) n.push_back(p.button);
    n.insert(n.end(), {"tipodetextBT", "BtConfig", "SalirBT", "introMenu"});
}

void Menu::setUp() {
    // Handed to some of the exits below as their extra step, and called by hand in UneBT's, which
    // has more to do. The exits listed without it leave the global volume as it stands.
    auto soundOn = [this] { m_.sounds.setGlobalVolume(1); };
    m_.exits({
        {"AprenderBT", "onTouchAprender", Screen::Learn, soundOn},
        {"colorearBT", "onTouchcolorear", Screen::Coloring, soundOn},
        {"DibujaBT", "onTouchDibuja", Screen::Tracing, soundOn},
        // match drawing opens on an empty drawing with the starting pen
        {"UneBT", "onTouchUne", Screen::MatchDraw,
         [this, soundOn] {
             soundOn();
             m_.matchDraw.resetDrawing();
         }},
        {"globosBT", "onTouchGlobos", Screen::Balloons, soundOn},
        {"VueloBT", "onTouchAAvionVuela", Screen::Airplane},
        {"MemoriaBT", "onTouchMemoria", Screen::Memory1},
        {"RompeBT", "onTouchRompeBT", Screen::Puzzle},
        {"tipodetextBT", "onTouchselecciontext", Screen::StyleSelect},
        Main::settingsExit(),
    });
    m_.onPress("SiguienteMenuBT", "onTouchSiguienteMenu", [this] { onTouchSiguienteMenu(); });
    m_.onPress("AtrasMenuBT", "onTouchAtrasMenu", [this] { onTouchAtrasMenu(); });
    m_.bindSalir("SalirBT");
}

void Menu::showPage(int page) {
    // Both pages are the same ten nodes moved about; none is hidden or made anew. Any number other
    // than 1 counts as page 2.
    for (auto& p : kPlaces) {
        eng::Node& b = m_.get(p.button);
        b.x = page == 1 ? p.x1 : p.x2;
        b.y = page == 1 ? p.y1 : p.y2;
    }
}

void Menu::onTouchSiguienteMenu() {
    // The buttons jump to their new places at once, without waiting for the clip to play on from
    // here.
    m_.get("introMenu").gotoAndPlay(8);
    showPage(2);
}

void Menu::onTouchAtrasMenu() {
    m_.get("introMenu").gotoAndPlay(17);
    showPage(1);
}

}  // namespace vocales
