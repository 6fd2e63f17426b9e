// SPDX-License-Identifier: GPL-3.0-or-later
// The two settings screens: the letter-style choice at every launch, and the music level.
#pragma once
#include <string>
#include <vector>

namespace vocales {

class Main;

class StyleSelect {
public:
    explicit StyleSelect(Main& m) : m_(m) {}
    void setUp();
    // Every name the screen looks up.
    void declare(std::vector<std::string>& names) const;
    void pickStyle(int tipoletra);

private:
    Main& m_;
};

class SettingsScreen {
public:
    explicit SettingsScreen(Main& m) : m_(m) {}
    void setUp();
    // Every name the screen looks up.
    void declare(std::vector<std::string>& names) const;
    // Reads the stored level (2 when none) and starts the music at it; once per launch.
    void musicStart();
    void pickLevel(int level);

private:
    void showLevel(int level);
    Main& m_;
};

}  // namespace vocales
