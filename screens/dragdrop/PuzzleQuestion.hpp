// SPDX-License-Identifier: GPL-3.0-or-later
// The question a finished puzzle asks: which vowel does the picture's word begin with? The
// child drags one of the five vowels onto the outlined place at the start of the word.
#pragma once
#include <string>
#include <vector>

namespace eng {
class Node;
}

namespace vocales {

class Main;

class PuzzleQuestion {
public:
    explicit PuzzleQuestion(Main& m) : m_(m) {}
    // Binds press and release of the five vowels (VocalAselectRompeFUN, ...stopFUN and so on).
    void wire();
    static void declare(std::vector<std::string>& names);
    void iniciarpreguntarompe();
    // Part of clearing the board: every target parked, the vowels home and hidden, no word.
    void clear();

private:
    void pressVowel(int v);
    void releaseVowel(int v);
    eng::Node& node(const char* name);
    Main& m_;
};

}  // namespace vocales
