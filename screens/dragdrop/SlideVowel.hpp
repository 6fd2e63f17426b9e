// SPDX-License-Identifier: GPL-3.0-or-later
// Slide-the-vowel: ten turns of sliding three vowels onto their outlines.
#pragma once
#include <string>
#include <vector>
#include <array>

namespace vocales {

class Main;

class SlideVowel {
public:
    explicit SlideVowel(Main& m) : m_(m) {}
    void setUp();    // Scene 3 frame 1
    // Every name the screen looks up.
    void declare(std::vector<std::string>& names) const;
    void praise();   // Scene 3 frame 2
    void turnEnd();  // Scene 3 frame 11

    void SacarVocalespantalla();
    void OrganizarVocalesorden();
    void selecciondevocal();
    void Esperaplay();

    int MarcosGano = 0;
    int ordendevocal1 = 0, ordendevocal2 = 0, ordendevocal3 = 0;
    int comodin = 0;
    int OrdenAparecerymover1 = 0, OrdenAparecerymover2 = 0, OrdenAparecerymover3 = 0;

private:
    void funcionvervocalencentro(int slot);
    void onPressVowel(int vowel);
    void onReleaseVowel();
    void onTouchReiniciarAprenderMarco();
    void showWinButtons(bool shown);
    // Every way out: the next visit starts a new round.
    void leave();
    int slotVowel(int slot) const;
    Main& m_;
    // A vowel once on its base stays there for the rest of the turn.
    std::array<bool, 5> placed_{};
};

}  // namespace vocales
