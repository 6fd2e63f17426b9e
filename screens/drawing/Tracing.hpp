// Letter tracing over checkpoints.
#pragma once

namespace vocales {

class Main;

class Tracing {
public:
    explicit Tracing(Main& m) : m_(m) {}
    void setUp();

private:
    // Every way out resets the checkpoints, clears the drawing and stops the pen.
    void leave();
    Main& m_;
};

}  // namespace vocales
