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

// Activity buttons: where they lead in this scene, and whether they turn the sound back on.
struct Activity {
    const char* button;
    const char* handler;
    int frame;
    bool soundOn;
};
constexpr std::array<Activity, 8> kActivities{{
    {"AprenderBT", "onTouchAprender", 2, true},
    {"colorearBT", "onTouchcolorear", 4, true},
    {"DibujaBT", "onTouchDibuja", 5, true},
    {"UneBT", "onTouchUne", 3, true},
    {"globosBT", "onTouchGlobos", 6, true},
    {"VueloBT", "onTouchAAvionVuela", 7, false},
    {"MemoriaBT", "onTouchMemoria", 8, false},
    {"RompeBT", "onTouchRompeBT", 10, false},
}};
}  // namespace

void Menu::setUp() {
    for (auto& a : kActivities) {
        const Activity* act = &a;
        m_.onPress(a.button, a.handler, [this, act] {
            if (act->soundOn) m_.sounds.setGlobalVolume(1);
            m_.gotoAndStop(act->frame);
            if (act->frame == 3) m_.matchDraw.resetDrawing();
        });
    }
    m_.onPress("SiguienteMenuBT", "onTouchSiguienteMenu", [this] { onTouchSiguienteMenu(); });
    m_.onPress("AtrasMenuBT", "onTouchAtrasMenu", [this] { onTouchAtrasMenu(); });
    m_.onPress("tipodetextBT", "onTouchselecciontext", [this] { m_.onTouchselecciontext(); });
    m_.onPress("BtConfig", "onTouchConfigscene1", [this] { m_.onTouchConfig(); });
    m_.onPress("SalirBT", "onTouchSalir", [this] { m_.onTouchSalir(); });
}

void Menu::showPage(int page) {
    for (auto& p : kPlaces) {
        eng::Node& b = m_.get(p.button);
        b.x = page == 1 ? p.x1 : p.x2;
        b.y = page == 1 ? p.y1 : p.y2;
    }
}

void Menu::onTouchSiguienteMenu() {
    m_.get("introMenu").gotoAndPlay(8);
    showPage(2);
}

void Menu::onTouchAtrasMenu() {
    m_.get("introMenu").gotoAndPlay(17);
    showPage(1);
}

}  // namespace vocales
