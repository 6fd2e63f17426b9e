// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/draw/Words.hpp"

#include <map>
#include <optional>
#include <tuple>

namespace eng {

namespace {

using ClipKey = std::optional<std::tuple<double, double, double, double>>;
using Look = std::tuple<const Font*, double, uint32_t, double, std::string, std::optional<uint32_t>, bool, double,
                       double, ClipKey, bool, std::string>;

Look keyOf(const TextStyle& s, const std::string& words) {
    ClipKey clip;
    if (s.clip) clip = std::make_tuple(s.clip->left, s.clip->top, s.clip->right, s.clip->bottom);
    return {s.font.get(), s.size, s.rgb, s.stroke, s.anchor, s.fill, s.body, s.outline, s.gap, clip, s.corner, words};
}

// Words come back from a small set (numbers, colour names, letters); a game that somehow showed
// ever new ones starts the set again rather than grow without end.
constexpr size_t kMaxKept = 1024;

}  // namespace

const TextArt& showWords(Node& n, const std::string& words, const TextStyle& style) {
    static std::map<Look, std::shared_ptr<const TextArt>> kept;
    if (kept.size() >= kMaxKept) kept.clear();
    auto& art = kept[keyOf(style, words)];
    if (!art) art = std::make_shared<TextArt>(words, style);
    n.text = words;
    n.drawing = art;
    return *art;
}

void showWords(Node& n, const std::string& words) {
    auto* t = dynamic_cast<const TextArt*>(n.drawing.get());
    if (!t) {
        n.text = words;
        return;
    }
    TextStyle style = t->style();  // a copy: the drawing it belongs to may be replaced
    showWords(n, words, style);
}

}  // namespace eng
