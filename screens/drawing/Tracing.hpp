// SPDX-License-Identifier: GPL-3.0-or-later
// Letter tracing: the five vowels of the chosen style, each with checkpoints along its strokes
// and an instruction clip. While the finger draws, the touch marker follows it; a checkpoint
// whose box the marker's box overlaps at a move is touched. A letter whose checkpoints are all
// touched is approved once (a praise voice, its instruction clip hidden, the letter turned
// green); the fifth approval plays the win. Strokes are never judged wrong.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "screens/drawing/DrawingTools.hpp"
#include "shell/NodeRef.hpp"
#include "screens/drawing/TracingCheckpoints.hpp"

namespace vocales {

class Main;

class Tracing {
public:
    explicit Tracing(Main& m);
    void setUp();
    // Every name the screen looks up.
    void declare(std::vector<std::string>& names) const;

    // The full-win test, run by each approval.
    void GanoPractica();
    // Shows the five instruction clips of the chosen style again.
    void reiniciarTrazo();
    // Clears the vowels' approval flags and every flag of the chosen style's sets.
    void RestablecerpuntosdeTqueTrazo();

    TracingProgress progress;

private:
    // The stored style, if it is one of the four.
    std::optional<int> style() const;
    void checkpointTests();
    void approve(size_t set);
    // Every way out: the progress reset, an empty drawing, no pen.
    void leave();

    Main& m_;
    DrawingTools tools_;
    struct SetClips {
        std::vector<NodeRef> checkpoints;
        NodeRef instruction;
        NodeRef letter;  // its see-through body, which turns green once approved
    };
    std::array<SetClips, kCheckpointSets.size()> clips_{};
    NodeRef touch_, win_;
};

}  // namespace vocales
