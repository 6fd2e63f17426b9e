// SPDX-License-Identifier: GPL-3.0-or-later
// How the soak finishes a game that chance alone would rarely finish: the moves of a child who
// knows the answers, as steps the stream turns into driver commands on the game's own screen.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace soak {

// One step. `verb` with a `name` goes out as a `dump` of the name, then the verb at its point
// ("tap" and "press" only where it is shown). "if" skips the next `skip` steps unless the name is
// shown; "won" checks the last step's dump for `want` (or, starting with '!', its absence), or
// with no name, that the screen `want` has been reached;
// "think" dumps every name of `look`, then hands their dump lines to `think` for the next steps.
struct Step;
using Looks = std::map<std::string, std::string>;
using Think = std::function<std::vector<Step>(const Looks&)>;
struct Step {
    std::string verb;  // "" for a plain command in `line`
    std::string name;
    std::string line;
    int skip = 0;
    std::string want;
    std::vector<std::string> look = {};
    Think think = {};
};

struct Finish {
    std::string screen;
    std::string label;  // what the soak reports once it is seen
    std::vector<Step> steps;
};

const std::vector<Finish>& finishes();

}  // namespace soak
