// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the puzzle tests: reading `dump` lines, and a hand that moves the pieces and
// vowels of a game held in process.
#pragma once
#include <string>

#include "Harness.hpp"
#include "app/Game.hpp"
#include "engine/draw/Render.hpp"

namespace vocales::test {

struct Dumped {
    int frame = 0;
    bool playing = false, visible = false;
    double x = 0, y = 0;
    eng::Rect box;
    eng::Point point;
};

inline double field(const std::string& line, const std::string& key, size_t& at) {
    at = line.find(" " + key + "=");
    if (at == std::string::npos) return 0;
    at += key.size() + 2;
    return std::stod(line.substr(at));
}

inline Dumped parseDump(const std::string& line) {
    Dumped d;
    if (line.empty()) return d;
    size_t at = 0;
    d.frame = int(field(line, "frame", at));
    d.playing = field(line, "playing", at) != 0;
    d.visible = field(line, "visible", at) != 0;
    d.x = field(line, "x", at);
    d.y = field(line, "y", at);
    double l = field(line, "box", at);
    double t = std::stod(line.substr(line.find(',', at) + 1));
    at = line.find(',', at) + 1;
    double r = std::stod(line.substr(line.find(',', at) + 1));
    at = line.find(',', at) + 1;
    double b = std::stod(line.substr(line.find(',', at) + 1));
    d.box = eng::Rect::of(l, t, r, b);
    d.point.x = field(line, "point", at);
    d.point.y = std::stod(line.substr(line.find(',', at) + 1));
    return d;
}

inline std::string pieceName(int n, int k) { return "Rompe" + std::to_string(n) + "MC" + std::to_string(k); }
inline std::string cellName(int k) { return "PuntodeToque" + std::to_string(k); }

// The game in process with a finger: presses at a node's point, drags by whole offsets.
struct Hand : Live {
    using Live::Live;
    Main& main() { return *game->main; }
    eng::Stage& stage() { return game->stage; }
    eng::Node& node(const std::string& name) { return main().get(name); }
    eng::Rect box(const std::string& name) { return eng::stageBox(node(name)); }
    eng::Point pointOf(const std::string& name) { return *eng::paintedPoint(node(name)); }
    // Presses `name` and lets go once its box has moved by (dx, dy).
    void dragBy(const std::string& name, double dx, double dy) {
        eng::Point p = pointOf(name);
        if (stage().controlAt(p) != &node(name)) ADD_FAILURE() << name << " is covered at its point";
        stage().press(p);
        stage().move({p.x + dx / 2, p.y + dy / 2});
        stage().release({p.x + dx, p.y + dy});
    }
    // Drops `name` with its box's middle on the middle of `onto`'s box.
    void dropOn(const std::string& name, const std::string& onto) {
        eng::Point a = box(name).centre(), b = box(onto).centre();
        dragBy(name, b.x - a.x, b.y - a.y);
    }
    void tap(const std::string& name) {
        eng::Point p = pointOf(name);
        stage().press(p);
        stage().release(p);
    }
    size_t count(const std::string& line) const {
        size_t n = 0;
        for (auto& l : trace)
            if (l.find(line) != std::string::npos) ++n;
        return n;
    }
    // The puzzle screen with a series order of our choosing; puzzle order[0] is laid out.
    void puzzleWithOrder(std::vector<int> order) {
        game->start();
        ticks(25);
        main().puzzle.vecR = std::move(order);
        main().puzzle.pR = 10;
        main().go(Screen::Puzzle);
    }
    void placeAll(int n) {
        for (int k = 1; k <= 9; ++k) dropOn(pieceName(n, k), cellName(k));
    }
};

}  // namespace vocales::test
