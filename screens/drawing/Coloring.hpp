// The colouring book: five pages, one per vowel.
#pragma once

namespace vocales {

class Main;

class Coloring {
public:
    explicit Coloring(Main& m) : m_(m) {}
    void setUp();

private:
    Main& m_;
};

}  // namespace vocales
