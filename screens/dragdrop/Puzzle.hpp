// Picture puzzles: ten in a series, each ending in a question about the picture's first vowel.
#pragma once
#include <vector>

namespace vocales {

class Main;

class Puzzle {
public:
    explicit Puzzle(Main& m) : m_(m) {}
    void setUp();
    // Scene 2 frame 20: the next puzzle, or after the tenth the finale plays on.
    void solvedEnd();
    // The end of the finale: a new series next time.
    void resetProgress();

    int contarprocesoderompe = 0;  // puzzles done in this series
    std::vector<int> vecR;         // the order of the series
    int pR = 0;                    // position in it

private:
    void leave();
    Main& m_;
};

}  // namespace vocales
