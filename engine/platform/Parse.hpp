// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers and words read from text the game is handed (scripts, command lines, settings and
// layout files): the whole text must be the number, or it is none.
#pragma once
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The whole of `s` as an integer of type T in `base`; none if anything else is there.
template <typename T>
std::optional<T> parseWhole(std::string_view s, int base = 10) {
    T v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// The whole of `s` as a finite number; none if anything else is there.
inline std::optional<double> parseNumber(std::string_view s) {
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The words of a line, split at spaces and tabs.
inline std::vector<std::string> spaceWords(const std::string& line) {
    std::istringstream ss(line);
    std::vector<std::string> w;
    std::string s;
    while (ss >> s) w.push_back(s);
    return w;
}

}  // namespace eng
