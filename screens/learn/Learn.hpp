// The Learn screen: five vowel cards, each playing its vowel's segment of one animation.
#pragma once

namespace vocales {

class Main;

class Learn {
public:
    explicit Learn(Main& m) : m_(m) {}
    void setUp();
    void clearSeen();

    bool AprenderA = false, AprenderE = false, AprenderI = false, AprenderO = false, AprenderU = false;

private:
    Main& m_;
};

}  // namespace vocales
