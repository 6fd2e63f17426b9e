// SPDX-License-Identifier: GPL-3.0-or-later
// A clip's animation: keys that place its children frame by frame, and the sounds it starts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class Ease : uint8_t { Linear, In, Out, InOut, Hold };

// One key of a clip's animation: the properties it sets at its frame. A layout holds thousands,
// so the values it leaves unset take a bit each, not a whole optional.
struct Key {
    enum Value : uint8_t { X, Y, ScaleX, ScaleY, Rotation, Alpha, kValues };
    int frame = 1;
    Ease ease = Ease::InOut;  // how the values move on towards the next key
    std::optional<bool> visible;

    bool has(Value v) const { return (set_ >> v) & 1; }
    double operator[](Value v) const { return values_[v]; }
    void set(Value v, double d) {
        values_[v] = d;
        set_ = uint8_t(set_ | (1u << v));
    }

private:
    uint8_t set_ = 0;
    double values_[kValues] = {};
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
