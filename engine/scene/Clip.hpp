// SPDX-License-Identifier: GPL-3.0-or-later
// A clip's animation: keys that place its children frame by frame, and the sounds it starts.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class Ease { Linear, In, Out, InOut, Hold };

// One key of a clip's animation: the properties it sets at its frame.
struct Key {
    int frame = 1;
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::optional<bool> visible;
    Ease ease = Ease::InOut;  // how the values move on towards the next key
};

struct Track {
    std::string child;
    std::vector<Key> keys;  // sorted by frame
};

// Animation data shared by every instance of a clip class.
struct ClipClass {
    std::string name;
    int frames = 1;
    std::vector<int> stops;  // frames that stop the clip when shown
    std::vector<Track> tracks;
    struct Sound {
        int frame;
        std::string field;  // the sound catalogue's name for it
        std::string where;  // file:line, for messages
    };
    std::vector<Sound> sounds;  // started each time the clip shows their frame
};

// Easing of a move from 0 to 1.
double ease(Ease e, double t);

}  // namespace eng
