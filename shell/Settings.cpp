// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.hpp"

#include <array>

#include "Main.hpp"

namespace vocales {

namespace {
// Ties a music level to the button that picks it and to the mark shown in that button's stead
// while the level is current.
struct LevelRow {
    int level;
    const char* button;
    const char* indicator;
};
// Levels count from 1 while the button names count from zero, so BTvolcero is level 1, the silent
// one, and BTvoltres is level 4.
constexpr std::array<LevelRow, 4> kLevels{{
    {1, "BTvolcero", "selectorVolumen1"},
    {2, "BTvoluno", "selectorVolumen2"},
    {3, "BTvoldos", "selectorVolumen3"},
    {4, "BTvoltres", "selectorVolumen4"},
}};

}  // namespace

void StyleSelect::declare(std::vector<std::string>& n) const {
    n.insert(n.end(), {"cartaMinusculaBT", "moldeMayusculaBT", "MoldeMinusculaBT", "cartaMayusculaBT", "BtConfig",
                       "SalirselectextBT"});
}

void StyleSelect::setUp() {
    // Holds the timeline on this frame; the next one in the scene is already the Settings screen.
    m_.stage.timeline().stop();
    // Returns a handler with its own copy of the style, since the press comes long after this call
    // has ended.
    auto pick = [this](int style) { return [this, style] { pickStyle(style); }; };
    m_.exits({
        {"cartaMinusculaBT", "onTouchcartaMinuscula", Screen::MainMenu, pick(1)},
        {"moldeMayusculaBT", "onTouchmoldeMayuscula", Screen::MainMenu, pick(2)},
        {"MoldeMinusculaBT", "onTouchMoldeMinuscula", Screen::MainMenu, pick(3)},
        {"cartaMayusculaBT", "onTouchcartaMayuscula", Screen::MainMenu, pick(4)},
        Main::settingsExit(),
    });
    m_.bindSalir("SalirselectextBT");
}

// Each style is written and flushed before the menu is shown.
void StyleSelect::pickStyle(int tipoletra) {
    m_.Datos->setInt("tipoletra", tipoletra);
    m_.Datos->flush();
}

void SettingsScreen::musicStart() {
    m_.shared = m_.stores.open("volumen");
    // Despite its key, this value is the music level, not a count of visits.
    auto stored = m_.shared->getInt("visits");
    // With nothing stored, the configured first level is used and also written, so the next launch
    // finds it.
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

void SettingsScreen::declare(std::vector<std::string>& n) const {
    for (auto& row : kLevels) n.insert(n.end(), {row.button, row.indicator});
    n.insert(n.end(), {"BTsalirdeconfig", "BTsalirdeconfigOK", "BTvoces"});
}

void SettingsScreen::setUp() {
    // Shows the level held in memory, which musicStart must have set beforehand.
    showLevel(m_.volumen);
    for (auto& row : kLevels) {
        int level = row.level;
        m_.onPress(row.button, std::string("onTouch") + row.button, [this, level] { pickLevel(level); });
    }
    auto close = [this] {
        // The store pointer is empty until musicStart has opened it, hence the test here and in
        // pickLevel.
        if (m_.shared) m_.shared->close();
    };
    m_.exits({
        {"BTsalirdeconfig", "onTouchsalirdeconfig", Screen::StyleSelect, close},
        {"BTsalirdeconfigOK", "onTouchsalirdeconfig", Screen::StyleSelect, close},
        {"BTvoces", "onTouchvoces", Screen::Voces, {}, Main::Gate::Always},
    });
}

// Every level button shows, but the one of the current level gives way to its indicator.
void SettingsScreen::showLevel(int level) {
    // A level outside 1 to 4 would show all four buttons and no indicator.
    for (auto& row : kLevels) {
        m_.get(row.indicator).visible = row.level == level;
        m_.get(row.button).visible = row.level != level;
    }
}

void SettingsScreen::pickLevel(int level) {
    m_.volumen = level;
    if (m_.shared) m_.shared->setInt("visits", level);
    m_.sounds.stopMusic();
    // At level 1 the music stays stopped, whereas musicStart starts it even then, at volume 0.
    if (level != 1) m_.sounds.startMusic(level);
    showLevel(level);
}

}  // namespace vocales
