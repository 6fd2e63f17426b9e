// SPDX-License-Identifier: GPL-3.0-or-later
#include "Puzzle.hpp"

#include <algorithm>

#include "PuzzlePieces.hpp"
#include "shell/Draws.hpp"
#include "shell/Main.hpp"

namespace vocales {

namespace {
void place(eng::Node& n, eng::Point p) {
    n.x = p.x;
    n.y = p.y;
}
}  // namespace

std::string Puzzle::pieceName(int n, int k) { return "Rompe" + std::to_string(n) + "MC" + std::to_string(k); }

std::string Puzzle::shadowName(int n) { return "sombrarompe" + std::to_string(n); }

// The screen's objects stand at the top level; looking there first keeps a 90-piece sweep cheap.
eng::Node& Puzzle::node(const std::string& name) {
    if (eng::Node* n = m_.stage.root().child(name)) return *n;
    return m_.get(name);
}

void Puzzle::declare(std::vector<std::string>& n) const {
    for (int k = 1; k <= kPiecesPerPuzzle; ++k) n.push_back("PuntodeToque" + std::to_string(k));
    for (int p = 1; p <= kPuzzles; ++p) {
        n.push_back(shadowName(p));
        for (int k = 1; k <= kPiecesPerPuzzle; ++k) n.push_back(pieceName(p, k));
    }
    n.insert(n.end(), {"ChequeBienGanoMC", "ReiniciarROMPEBT", "BGRompe", "ahomeROMPEBT", "BTAtrasROMPE"});
    MoreApps::declare(n);
    PuzzleQuestion::declare(n);
}

void Puzzle::setUp() {
    // Names looked up only later, on a release or at the finale: a layout without them fails here.
    for (int k = 1; k <= kPiecesPerPuzzle; ++k) node("PuntodeToque" + std::to_string(k));
    node("ChequeBienGanoMC");
    m_.moreApps.setUp();
    question.wire();
    IniciodeRompe();
    m_.onPress("ReiniciarROMPEBT", "onTouchReiniciarROMPEBT", [this] { onTouchReiniciarROMPEBT(); });
    for (int n = 1; n <= kPuzzles; ++n)
        for (int k = 1; k <= kPiecesPerPuzzle; ++k) {
            eng::Node& piece = node(pieceName(n, k));
            std::string id = std::to_string(n) + "MC" + std::to_string(k);
            piece.bind(eng::Action::Press, "FUNRompe" + id, [this, n, k](const eng::Pointer&) { pressPiece(n, k); });
            piece.bind(eng::Action::Release, "FUNStopRompe" + id,
                       [this, n, k](const eng::Pointer&) { releasePiece(n, k); });
        }
    m_.exits({{"ahomeROMPEBT", "onTouchahomeROMPE", Screen::MainMenu},
              {"BTAtrasROMPE", "onTouchAtrasROMPE", Screen::Memory1}},
             [this] { leave(); });
}

void Puzzle::IniciodeRompe() {
    contarpiezasvar = 0;
    Limpiarpiezas();
    if (contarprocesoderompe == 10) {
        // Arriving with a whole series behind: the finale again, and the way to replay it.
        m_.sounds.play(Snd::estallidoGlobo);
        contarprocesoderompe = 0;
        node("ChequeBienGanoMC").gotoAndPlay(2);
        node("ReiniciarROMPEBT").visible = true;
        node("BGRompe").visible = false;
        m_.sounds.SonidoAprobacion();
        return;
    }
    if (contarprocesoderompe == 0) {
        m_.sounds.play(Snd::armaelrompe);
        if (pR < kPuzzles) {
            // the puzzles still to draw, numbered from 1
            drawDistinct(m_.random, kPuzzles, vecR, vecR.size() + size_t(kPuzzles - pR), 1);
            pR = kPuzzles;
        }
    }
    if (size_t(contarprocesoderompe) >= vecR.size()) return;  // an order cut short: nothing to lay out
    Iniciarrompecabeza(vecR[size_t(contarprocesoderompe)]);
    ++contarprocesoderompe;
}

void Puzzle::Iniciarrompecabeza(int n) {
    node(shadowName(n)).visible = true;
    for (int k = 1; k <= kPiecesPerPuzzle; ++k) place(node(pieceName(n, k)), kPieces[size_t(k - 1)].start);
}

void Puzzle::pressPiece(int n, int k) {
    // Nothing is picked up from beside the open more-apps panel, nor raised over it.
    if (pieza[size_t(k - 1)] != 0 || m_.moreApps.open()) return;
    eng::Node& piece = node(pieceName(n, k));
    // One finger, one piece: a piece still held when another is picked up goes home first,
    // so it can never be left stranded off the stage.
    if (eng::Node* held = m_.stage.dragged(); held && held != &piece)
        for (int j = 1; j <= kPiecesPerPuzzle; ++j)
            if (held == &node(pieceName(n, j))) sendBack(*held, j);
    m_.stage.startDrag(piece);
    m_.traerAlFrente(piece);
}

void Puzzle::releasePiece(int n, int k) {
    if (pieza[size_t(k - 1)] != 0) return;
    m_.stage.stopDrag();
    eng::Node& piece = node(pieceName(n, k));
    eng::Node& cell = node("PuntodeToque" + std::to_string(k));
    if (!eng::boundsOverlap(piece, cell)) {
        sendBack(piece, k);
        return;
    }
    m_.sounds.play(Snd::ponerpieza);
    place(piece, kPieces[size_t(k - 1)].snap);
    piece.gotoAndStop(2);  // in place: the loose piece's edge gives way to the picture
    pieza[size_t(k - 1)] = 1;
    contarpiezas();
}

void Puzzle::sendBack(eng::Node& piece, int k) { place(piece, kPieces[size_t(k - 1)].start); }

void Puzzle::contarpiezas() {
    ++contarpiezasvar;
    if (contarpiezasvar != kPiecesPerPuzzle) return;
    // The first puzzle of a series opens its question with the instruction instead.
    if (contarprocesoderompe > 1) m_.sounds.SonidoAprobacion();
    node("BGRompe").visible = false;
    question.iniciarpreguntarompe();
}

void Puzzle::Limpiarpiezas() {
    // A vowel still held as the solved stretch ends would be carried off its place, hidden.
    m_.stage.stopDrag();
    node("BGRompe").visible = true;
    for (int n = 1; n <= kPuzzles; ++n) node(shadowName(n)).gotoAndStop(1);
    question.clear();
    for (int n = 1; n <= kPuzzles; ++n) node(shadowName(n)).visible = false;
    pieza.fill(0);
    for (int n = 1; n <= kPuzzles; ++n)
        for (int k = 1; k <= kPiecesPerPuzzle; ++k) {
            eng::Node& piece = node(pieceName(n, k));
            place(piece, kPiecePark);
            piece.gotoAndStop(1);
        }
}

void Puzzle::onTouchReiniciarROMPEBT() {
    node("ReiniciarROMPEBT").visible = false;
    node("ChequeBienGanoMC").gotoAndStop(1);
    contarprocesoderompe = 0;
    IniciodeRompe();
}

void Puzzle::leave() {
    Limpiarpiezas();
    resetProgress();
}

void Puzzle::resetProgress() {
    contarprocesoderompe = 0;
    vecR.clear();
    pR = 0;
}

void Puzzle::solvedEnd() {
    Limpiarpiezas();
    if (contarprocesoderompe < 10) {
        m_.go(Screen::Puzzle);
        return;
    }
    // The tenth: the win plays and the overlay opens; the timeline plays on to the reset relay.
    node("ChequeBienGanoMC").gotoAndPlay(2);
    m_.moreApps.showOverlay(true);
}

}  // namespace vocales
