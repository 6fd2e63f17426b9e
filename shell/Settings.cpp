// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.hpp"

#include <array>

#include "Main.hpp"

namespace vocales {

namespace {
struct LevelRow {
    int level;
    const char* button;
    const char* indicator;
};
constexpr std::array<LevelRow, 4> kLevels{{
    {1, "BTvolcero", "selectorVolumen1"},
    {2, "BTvoluno", "selectorVolumen2"},
    {3, "BTvoldos", "selectorVolumen3"},
    {4, "BTvoltres", "selectorVolumen4"},
}};

struct StyleRow {
    const char* button;
    const char* handler;
    int tipoletra;
};
constexpr std::array<StyleRow, 4> kStyles{{
    {"cartaMinusculaBT", "onTouchcartaMinuscula", 1},
    {"moldeMayusculaBT", "onTouchmoldeMayuscula", 2},
    {"MoldeMinusculaBT", "onTouchMoldeMinuscula", 3},
    {"cartaMayusculaBT", "onTouchcartaMayuscula", 4},
}};
}  // namespace

void StyleSelect::setUp() {
    m_.stage.timeline().stop();
    for (auto& row : kStyles) {
        int style = row.tipoletra;
        m_.onPress(row.button, row.handler, [this, style] { pickStyle(style); });
    }
    m_.onPress("BtConfig", "onTouchConfigscene1", [this] { m_.onTouchConfig(); });
    m_.onPress("SalirselectextBT", "onTouchSalir", [this] { m_.onTouchSalir(); });
}

void StyleSelect::pickStyle(int tipoletra) {
    m_.Datos->setInt("tipoletra", tipoletra);
    m_.Datos->flush();
    m_.gotoAndStop(1, Scene2);
}

void SettingsScreen::musicStart() {
    m_.shared = m_.stores.open("volumen");
    auto stored = m_.shared->getInt("visits");
    if (!stored) {
        int first = m_.config.family.firstMusicLevel;
        m_.shared->setInt("visits", first);
        m_.volumen = first;
    } else {
        m_.volumen = *stored;
    }
    m_.shared->close();
    m_.sounds.startMusic(m_.volumen);
}

void SettingsScreen::setUp() {
    showLevel(m_.volumen);
    for (auto& row : kLevels) {
        int level = row.level;
        m_.onPress(row.button, std::string("onTouch") + row.button, [this, level] { pickLevel(level); });
    }
    m_.onPress("BTsalirdeconfig", "onTouchsalirdeconfig", [this] { close(); });
    m_.onPress("BTsalirdeconfigOK", "onTouchsalirdeconfig", [this] { close(); });
    m_.onPress("BTvoces", "onTouchvoces", [this] { m_.voces.open(); });
}

// Every level button shows, but the one of the current level gives way to its indicator.
void SettingsScreen::showLevel(int level) {
    for (auto& row : kLevels) {
        m_.get(row.indicator).visible = row.level == level;
        m_.get(row.button).visible = row.level != level;
    }
}

void SettingsScreen::pickLevel(int level) {
    m_.volumen = level;
    if (m_.shared) m_.shared->setInt("visits", level);
    m_.sounds.stopMusic();
    if (level != 1) m_.sounds.startMusic(level);
    showLevel(level);
}

void SettingsScreen::close() {
    if (m_.shared) m_.shared->close();
    m_.gotoAndStop(50, Scene1);
}

}  // namespace vocales
