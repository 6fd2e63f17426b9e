// SPDX-License-Identifier: GPL-3.0-or-later
#include "PuzzleQuestion.hpp"

#include "Puzzle.hpp"
#include "shell/Main.hpp"

namespace vocales {

namespace {
// One row per vowel, a e i o u: the vowel the child drags, where it waits, the word it begins
// and the place at the start of that word. Puzzles v + 1 and v + 6 ask row v.
struct QuestionRow {
    const char* vowel;
    eng::Point start;
    const char* word;
    const char* target;
    double targetX;  // where the target stands while its vowel is asked
    Snd voice;
    const char* pressHandler;
    const char* releaseHandler;
};
constexpr QuestionRow kRows[] = {
    {"VocalAselectRompe", {441.45, 190.8}, "TextoAvionRompe", "PuntodeToqueA", 519.65, Snd::AvionSonido,
     "VocalAselectRompeFUN", "VocalAselectRompestopFUN"},
    {"VocalEselectRompe", {521.85, 190.25}, "TextoEstrellaRompe", "PuntodeToqueE", 425.5, Snd::EstrellaSonido,
     "VocalEselectRompeFUN", "VocalEselectRompestopFUN"},
    {"VocalIselectRompe", {606.75, 191.9}, "TextoIslaRompe", "PuntodeToqueI", 542.6, Snd::IslaSonido,
     "VocalIselectRompeFUN", "VocalIselectRompestopFUN"},
    {"VocalOselectRompe", {684.8, 196.7}, "TextoOsoRompe", "PuntodeToqueO", 548.85, Snd::OsoSonido,
     "VocalOselectRompeFUN", "VocalOselectRompestopFUN"},
    {"VocalUselectRompe", {764, 191.7}, "TextoUvasRompe", "PuntodeToqueU", 526, Snd::UvasSonido,
     "VocalUselectRompeFUN", "VocalUselectRompestopFUN"},
};
constexpr double kParkedX = 2000;  // beyond the right edge: a target nobody can reach
}  // namespace

eng::Node& PuzzleQuestion::node(const char* name) {
    if (eng::Node* n = m_.stage.root().child(name)) return *n;
    return m_.get(name);
}

void PuzzleQuestion::declare(std::vector<std::string>& n) {
    for (auto& row : kRows) n.insert(n.end(), {row.vowel, row.word, row.target});
}

void PuzzleQuestion::wire() {
    for (int v = 0; v < 5; ++v) {
        eng::Node& vowel = node(kRows[v].vowel);
        vowel.bind(eng::Action::Press, kRows[v].pressHandler, [this, v](const eng::Pointer&) { pressVowel(v); });
        vowel.bind(eng::Action::Release, kRows[v].releaseHandler,
                   [this, v](const eng::Pointer&) { releaseVowel(v); });
    }
}

void PuzzleQuestion::iniciarpreguntarompe() {
    if (m_.puzzle.contarprocesoderompe == 1) m_.sounds.play(Snd::deslizalavocal);
    for (int v = 0; v < 5; ++v) {
        eng::Node& first = node(Puzzle::shadowName(v + 1).c_str());
        eng::Node& second = node(Puzzle::shadowName(v + 6).c_str());
        eng::Node* shadow = first.visible ? &first : second.visible ? &second : nullptr;
        if (!shadow) continue;
        // The placed pieces were each raised as they were dragged: lift the vowels over them,
        // or a vowel let go over the picture would give its release to a piece and stay lost
        // under it. The picture still comes out on top of all.
        for (auto& row : kRows) m_.traerAlFrente(node(row.vowel));
        m_.traerAlFrente(*shadow);
        shadow->gotoAndPlay(2);
        for (auto& row : kRows) node(row.vowel).visible = true;
        for (int w = 0; w < 5; ++w) node(kRows[w].word).visible = w == v;
        eng::Node& target = node(kRows[v].target);
        target.visible = true;
        target.x = kRows[v].targetX;
        return;
    }
}

void PuzzleQuestion::clear() {
    for (auto& row : kRows) node(row.target).x = kParkedX;
    for (auto& row : kRows) {
        eng::Node& vowel = node(row.vowel);
        vowel.x = row.start.x;
        vowel.y = row.start.y;
        vowel.visible = false;
    }
    for (auto& row : kRows) node(row.word).visible = false;
}

// No guard and no raise: a vowel can be picked up again and again, even a right one.
void PuzzleQuestion::pressVowel(int v) {
    if (!m_.moreApps.open()) m_.stage.startDrag(node(kRows[v].vowel));
}

void PuzzleQuestion::releaseVowel(int v) {
    // The finger lets go of the vowel it holds, even where another vowel lies on top of it.
    eng::Node* held = m_.stage.dragged();
    for (int w = 0; w < 5; ++w)
        if (held == &node(kRows[w].vowel)) v = w;
    m_.stage.stopDrag();
    const QuestionRow& row = kRows[v];
    eng::Node& vowel = node(row.vowel);
    if (!eng::boundsOverlap(vowel, node(row.target))) {
        vowel.x = row.start.x;
        vowel.y = row.start.y;
        return;
    }
    eng::Node& word = node(row.word);
    vowel.x = word.x;
    vowel.y = word.y;
    m_.sounds.play(row.voice);
    m_.play(Screen::PuzzleSolvedStart);
}

}  // namespace vocales
