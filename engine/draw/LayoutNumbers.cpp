// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutNumbers.hpp"

#include <charconv>
#include <cmath>

#include "engine/draw/AssetError.hpp"

namespace eng::layout {

namespace {
// Turns the text of a layout value into a number within a given range, or throws an AssetError
// that starts with its file and line.
std::string plain(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}
}  // namespace

double number(const std::string& s, const std::string& where, Range range) {
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    bool all = r.ptr == s.data() + s.size();
    bool tooBig = all && r.ec == std::errc::result_out_of_range;
    // The whole text must be used up, so 12px is refused here.
    if (!tooBig && (r.ec != std::errc() || !all || std::isnan(v))) throw AssetError(where + ": not a number: " + s);
    if (tooBig || !(v >= range.lo && v <= range.hi))
        throw AssetError(where + ": number out of range: " + s + " (" + plain(range.lo) + " to " + plain(range.hi) + ")");
    return v;
}

// The range is tested before the fraction is cut: 2.9 gives 2, but 0.5 fails kFrame.
int whole(const std::string& s, const std::string& where, Range range) { return int(number(s, where, range)); }

}  // namespace eng::layout
