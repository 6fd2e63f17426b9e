// SPDX-License-Identifier: GPL-3.0-or-later
// The grown-up's own voice, behind the gate from the settings screen: the game's spoken sounds
// in five groups; for the one chosen, its game voice to hear, a take to record (the level
// shown as it comes, five seconds at most), to hear again and keep, or the game's own voice
// back. A kept take plays in the game at once. No microphone: the screen says so.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Audio.hpp"
#include "shell/Sounds.hpp"

namespace vocales {

class Main;

class VocesScreen {
public:
    explicit VocesScreen(Main& m) : m_(m) {}
    void setUp();
    // Every name the screen looks up.
    void declare(std::vector<std::string>& names) const;

    void pickGroup(int group);
    void pickSound(int index);
    void onTouchgrabar();
    void onTouchparar();
    void onTouchescucharGrabacion();
    void onTouchguardar();
    void onTouchvolverJuego();
    void volverTodas();

private:
    void recordingTick();
    void dropTake();
    void leave();
    void show();
    void say(const std::string& words);
    std::vector<Snd> groupSounds() const;
    Main& m_;
    int group_ = 0;
    Snd sound_ = Snd::ASonido;
    std::vector<int16_t> take_;  // the last take, not kept yet
    eng::SoundId takeId_ = -1;
    bool recording_ = false;
};

}  // namespace vocales
