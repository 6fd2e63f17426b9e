// SPDX-License-Identifier: GPL-3.0-or-later
// The grown-ups' gate: a card over the game that a child who cannot read yet does not pass,
// and a grown-up passes in two seconds. A written instruction (Spanish, English below it)
// names one of three large digits shown in a random order; the right tap lets the grown-up
// through, a wrong tap or a tap beside the card closes it, and it closes by itself after ten
// seconds. Nothing is heard either way. While it is up the main timeline waits.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Node;
}

namespace vocales {

class Main;

class AdultGate {
public:
    explicit AdultGate(Main& m) : m_(m) {}
    // Shows the gate over the screen shown now. `onPassed` runs once, after the gate has
    // closed, when the named digit is tapped; otherwise it never runs. Asking while the gate is
    // up does nothing.
    void ask(std::function<void()> onPassed);
    bool isOpen() const { return gate_ != nullptr; }
    // Takes the gate away, as a wrong tap does.
    void close();

    static constexpr int kTimeoutTicks = 240;  // ten seconds
    // The clip class of the card, and the names of its parts the gate uses.
    static constexpr const char* kSymbol = "PuertaAdulto";
    static void declare(std::vector<std::string>& names);

private:
    void answer(int digit);
    void onTick();
    Main& m_;
    std::shared_ptr<eng::Node> gate_;
    std::function<void()> onPassed_;
    int wanted_ = 0;
    int ticksLeft_ = 0;
    bool timelineWasPlaying_ = false;
};

}  // namespace vocales
