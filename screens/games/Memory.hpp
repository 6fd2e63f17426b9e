// The pairs memory game, on two levels: ten cards, then eighteen.
#pragma once

namespace vocales {

class Main;

class Memory {
public:
    explicit Memory(Main& m) : m_(m) {}
    void setUp1();
    void setUp2();

private:
    Main& m_;
};

}  // namespace vocales
