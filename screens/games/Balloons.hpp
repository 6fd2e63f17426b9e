// Balloons: pop the balloons that carry the vowel sought.
#pragma once

namespace vocales {

class Main;

class Balloons {
public:
    explicit Balloons(Main& m) : m_(m) {}
    void setUp();

    int VOCALactual = 0;  // the vowel sought now

private:
    void leave();
    Main& m_;
};

}  // namespace vocales
