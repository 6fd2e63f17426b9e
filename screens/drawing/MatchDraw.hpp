// Match drawing: draw a line from each vowel to its picture.
#pragma once

namespace vocales {

class Main;

class MatchDraw {
public:
    explicit MatchDraw(Main& m) : m_(m) {}
    void setUp();
    // After the menu's button: an empty drawing and the starting pen.
    void resetDrawing();

private:
    // Every way out clears the drawing and stops the pen.
    void leave();
    Main& m_;
};

}  // namespace vocales
