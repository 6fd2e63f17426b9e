// SPDX-License-Identifier: GPL-3.0-or-later
// Picture puzzles: ten in a series, nine pieces each, each ending in a question about the
// picture's first vowel (PuzzleQuestion), then the next puzzle or, after the tenth, the finale.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "PuzzleQuestion.hpp"

namespace eng {
class Node;
}

namespace vocales {

class Main;

class Puzzle {
public:
    explicit Puzzle(Main& m) : question(m), m_(m) {}
    void setUp();  // Scene 2 frame 10
    // Every name the screen looks up.
    void declare(std::vector<std::string>& names) const;
    // Scene 2 frame 20: the next puzzle, or after the tenth the finale plays on.
    void solvedEnd();
    // The end of the finale: a new series next time.
    void resetProgress();

    void IniciodeRompe();
    void Iniciarrompecabeza(int n);  // lays out puzzle n, 1 to 10
    void contarpiezas();
    void Limpiarpiezas();

    int contarprocesoderompe = 0;  // puzzles begun in this series; the index of the next in vecR
    std::vector<int> vecR;         // the order of the series
    int pR = 0;                    // how many numbers are drawn into vecR
    int contarpiezasvar = 0;       // pieces in place on this puzzle
    std::array<int, 9> pieza{};    // pieza[k - 1]: 1 once piece k of this puzzle is in place

    PuzzleQuestion question;

    static std::string pieceName(int n, int k);   // Rompe{n}MC{k}
    static std::string shadowName(int n);         // sombrarompe{n}

private:
    // FUNRompe{n}MC{k} and FUNStopRompe{n}MC{k}: one pair of routines for all 90 pieces.
    void pressPiece(int n, int k);
    void releasePiece(int n, int k);
    void sendBack(eng::Node& piece, int k);
    void onTouchReiniciarROMPEBT();
    void leave();
    eng::Node& node(const std::string& name);
    Main& m_;
};

}  // namespace vocales
