// SPDX-License-Identifier: GPL-3.0-or-later
// The pairs memory game, on two levels: ten cards, then eighteen. A card's state is the frame
// its clip shows (face down, turning up, up, turning back, matched); the game keeps only how
// many cards of a pair are open and how many pairs are found.
#pragma once
#include <string>
#include <vector>

namespace vocales {

class Main;

class Memory {
public:
    explicit Memory(Main& m);
    void setUp1();
    void setUp2();
    // Every name each level looks up.
    void declare1(std::vector<std::string>& names) const;
    void declare2(std::vector<std::string>& names) const;

    // Deal the cards of level 1 or 2 to random places.
    void BarajearMemoria();
    void BarajearMemoriaN2();
    // Turn back a wrong pair: every card of the level that is up or turning up.
    void cerrarmemoriainvalida();
    void cerrarMemoriaN2invalida();

    // Open counters: 1 while no card waits for its partner, 2 while one does.
    int Memoria = 1;
    int MemoriaN2 = 1;
    // Pairs found; the match that finds it at the level's last value wins.
    int MemoriaNivel = 0;
    int MemoriaN2Nivel = 0;

    struct Level;

private:
    void onTouchTarjeta(const Level& level, int card);
    void deal(const Level& level);
    void turnBack(const Level& level);
    void restart(const Level& level);
    void bindCards(const Level& level);
    Main& m_;
};

}  // namespace vocales
