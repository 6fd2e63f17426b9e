// SPDX-License-Identifier: GPL-3.0-or-later
// A folder of kept takes, one WAV file per sound name. A take is written whole or not at all:
// to a temporary file of its own, synced, then renamed over the old one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Recordings {
public:
    // An empty `dir`: nothing can be kept, nothing is found.
    explicit Recordings(std::string dir = {}, bool writable = true) : dir_(std::move(dir)), writable_(writable) {}
    const std::string& dir() const { return dir_; }
    // The file of a name, whether or not it is there.
    std::string pathOf(const std::string& name) const;
    // A whole take is kept for the name.
    bool has(const std::string& name) const;
    bool keep(const std::string& name, const std::vector<int16_t>& pcm, int rate);
    // The take of a name is gone (true also when there was none).
    bool forget(const std::string& name);

    static bool validName(const std::string& name);

private:
    std::string dir_;
    bool writable_;
};

}  // namespace eng
