// The aeroplane game: steer into the birds that carry the letters of a sequence.
#pragma once

namespace vocales {

class Main;

class Airplane {
public:
    explicit Airplane(Main& m) : m_(m) {}
    void setUp();

private:
    void leave();
    Main& m_;
};

}  // namespace vocales
