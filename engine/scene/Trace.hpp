// SPDX-License-Identifier: GPL-3.0-or-later
// The record of what the game does, one line per event, each stamped with the tick.
// The windowed game keeps no record; the headless driver writes it out.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace eng {

class Trace {
public:
    using Sink = std::function<void(const std::string&)>;
    void setSink(Sink s) { sink_ = std::move(s); }
    bool on() const { return bool(sink_); }
    void setTick(uint64_t t) { tick_ = t; }
    uint64_t tick() const { return tick_; }
    void line(const std::string& event) const {
        if (!sink_) return;
        // Appended piece by piece: `"@" + std::string&&` inserts at the front, which GCC 12
        // at -O3 wrongly reports as an overlapping copy (-Wrestrict).
        std::string s = "@";
        s += std::to_string(tick_);
        s += ' ';
        s += event;
        sink_(s);
    }

private:
    Sink sink_;
    uint64_t tick_ = 0;
};

// Shortest text that reads back as the same number; noise below a millionth is dropped first.
inline std::string num(double v) {
    if (!std::isfinite(v)) return "0";
    double r = std::round(v * 1e6) / 1e6;
    if (std::abs(r - v) < 1e-9 * std::max(1.0, std::abs(v)) || std::abs(r - v) < 1e-7) v = r;
    if (v == 0) v = 0;  // no "-0"
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace eng
