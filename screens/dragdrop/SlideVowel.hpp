// Slide-the-vowel: ten turns of sliding three vowels onto their outlines.
#pragma once

namespace vocales {

class Main;

class SlideVowel {
public:
    explicit SlideVowel(Main& m) : m_(m) {}
    void setUp();    // Scene 3 frame 1
    void praise();   // Scene 3 frame 2
    void turnEnd();  // Scene 3 frame 11

    int MarcosGano = 0;
    int comodin = 0;

private:
    void leaveTo(int frame, const char* scene);
    Main& m_;
};

}  // namespace vocales
