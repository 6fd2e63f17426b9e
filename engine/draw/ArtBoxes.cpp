// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArtBoxes.hpp"

#include "engine/platform/Parse.hpp"

#include "engine/platform/Files.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string_view>
#include <vector>

namespace eng {

// Turns measured ink boxes and text measures into a line-based text and back, and judges whether
// what was read can be used. The hash of a file's bytes ties an entry to the bytes that were
// measured, so a changed file no longer matches. Writing and reading mirror each other: a svg or
// font line opens an entry, and the box or text lines after it belong to that entry until another
// opens. Numbers are written to read back exactly, since text sizes serve as map keys and view
// boxes are compared for equality.
std::optional<uint64_t> fileHash(const std::string& path) {
    auto bytes = readBounded(path, kArtFileLimit);
    if (!bytes) return std::nullopt;
    return bytesHash(*bytes);
}

uint64_t bytesHash(const std::string& bytes) {
    // Eight bytes a step, in blocks of 64 KiB: a change detector, not a secret.
    constexpr size_t kBlock = 1 << 16;
    uint64_t h = 0x84222325cbf29ce4ULL;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t at = 0; at < bytes.size(); at += kBlock) {
        const unsigned char* buf = data + at;
        size_t n = std::min(kBlock, bytes.size() - at), i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            // Copied, as the bytes need not be aligned for a uint64_t. The word takes the
            // machine's byte order, so a box file carried to a machine of the other order fails to
            // match and its files are measured again.
            std::memcpy(&w, buf + i, 8);
            h = ((h ^ w) * 0x9E3779B97F4A7C15ULL);
            h ^= h >> 29;
        }
        // The block size is a multiple of 8, so only the last block can leave bytes over: 65541
        // bytes give 8192 words in the first block and 5 single bytes in the second.
        for (; i < n; ++i) h = (h ^ buf[i]) * 0x100000001B3ULL;
    }
    h ^= uint64_t(bytes.size());
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

namespace {
// On failure `out` keeps its old value, so callers must go by the result.
bool number(const std::string& s, double& out) {
    auto v = parseNumber(s);
    if (v) out = *v;
    return v.has_value();
}

std::string text(double v) {
    // The longest double in this form takes 24 characters, such as -2.2250738585072014e-308.
    // to_chars writes no closing zero, hence the end pointer below.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest form that reads back the same
    return std::string(buf, r.ptr);
}
}  // namespace

namespace {
// A text's bytes as one word: spaces, controls and % written as %XX.
std::string escaped(const std::string& t) {
    std::string out;
    char buf[4];
    // Read as unsigned, bytes from 0x80 up are not taken for controls, so UTF-8 passes through
    // unchanged. "A b%" becomes "A%20b%25".
    for (unsigned char c : t) {
        if (c <= 0x20 || c == '%' || c == 0x7f) {
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out;
}

std::optional<std::string> unescaped(const std::string& w) {
    std::string out;
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i] != '%') {
            out += w[i];
            continue;
        }
        // Both digits must be there: in "a%20" the % at 1 passes, as 3 < 4, while in "a%2" it
        // fails, as 3 < 3 does not hold, and the whole word is refused.
        auto v = i + 2 < w.size() ? parseWhole<unsigned>(w.substr(i + 1, 2), 16) : std::nullopt;
        if (!v || *v > 0xff) return std::nullopt;
        out += char(*v);
        i += 2;
    }
    return out;
}

// Glyphs reach past their advance, but not by many times the size of the line itself.
bool textFits(double size, const std::string& text, const TextMetrics& m) {
    // The extra 1 leaves some room for the empty text too. Size 20 and "Hi" allow 4 * 20 * 3 = 240
    // either way; the length is in bytes, so text outside ASCII gets more room. A NaN fails the
    // comparisons below and is refused with the rest.
    double room = 4 * size * double(text.size() + 1);
    return size > 0 && m.x1 <= m.x2 && m.y1 <= m.y2 && std::abs(m.advance) <= room && std::abs(m.x1) <= room &&
           std::abs(m.x2) <= room && std::abs(m.y1) <= room && std::abs(m.y2) <= room;
}
}  // namespace

BoxFileText readBoxFile(const std::string& in) {
    BoxFileText out;
    std::istringstream lines(in);
    std::string line;
    // The entry the lines that follow belong to (a drawing's boxes, a font's texts); none after
    // a bad svg or font line.
    BoxFileEntry* svg = nullptr;
    FontBoxEntry* font = nullptr;
    std::string path, family;
    // `path` and `family` name the open entry only while its pointer is set. With none open this
    // does nothing, so the remaining lines of a refused entry pass through without harm.
    auto drop = [&] {
        if (svg) out.drawings.erase(path);
        if (font) out.fonts.erase(family);
        svg = nullptr, font = nullptr;
    };
    while (std::getline(lines, line)) {
        auto w = spaceWords(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0] == "svg") {
            // The previous entry ends here even if this line proves bad; otherwise the boxes that
            // follow would land in the wrong drawing.
            svg = nullptr, font = nullptr;
            BoxFileEntry e;
            uint64_t hash = 0;
            bool ok = w.size() == 7 && !w[1].empty() && !out.drawings.count(w[1]);
            if (ok) {
                auto h = parseWhole<uint64_t>(w[2], 16);
                ok = h.has_value();
                hash = h.value_or(0);
            }
            SvgMeasures& m = e.measures;
            ok = ok && number(w[3], m.vx) && number(w[4], m.vy) && number(w[5], m.vw) && number(w[6], m.vh) &&
                 m.vw > 0 && m.vh > 0;
            if (!ok) continue;
            e.hash = hash;
            path = w[1];
            // Later insertions do not move the elements of a std::map, so the pointer holds until
            // drop() erases this entry.
            svg = &(out.drawings[path] = std::move(e));
        } else if (w[0] == "font") {
            // font FAMILY HASH ENGINE
            svg = nullptr, font = nullptr;
            auto h = w.size() == 4 ? parseWhole<uint64_t>(w[2], 16) : std::nullopt;
            auto f = h ? unescaped(w[1]) : std::nullopt;
            // No drop() here: no entry is open at this point, and an earlier entry of the same
            // family stays as it was.
            if (!f || f->empty() || out.fonts.count(*f)) continue;
            family = *f;
            font = &(out.fonts[family] = {*h, w[3], {}});
        } else if (w[0] == "box" && svg) {
            // box #id l t r b, or box #id empty; a bare # is the whole document
            bool ok = w.size() >= 3 && w[1][0] == '#';
            Rect r;
            if (ok && w.size() == 3) ok = w[2] == "empty";
            else if (ok && w.size() == 6) {
                double l = 0, t = 0, rr = 0, b = 0;
                ok = number(w[2], l) && number(w[3], t) && number(w[4], rr) && number(w[5], b) && l <= rr && t <= b;
                r = Rect::of(l, t, rr, b);
            } else ok = false;
            if (!ok || svg->measures.boxes.count(w[1].substr(1))) { drop(); continue; }
            svg->measures.boxes[w[1].substr(1)] = r;
        } else if (w[0] == "text" && font) {
            // text SIZE ADVANCE X1 Y1 X2 Y2 [TEXT]: a missing text is the empty one
            double size = 0;
            TextMetrics m;
            // Other word counts also give the empty string here; the size test below refuses them,
            // and it comes first so that the words indexed after it exist.
            std::optional<std::string> t = w.size() == 8 ? unescaped(w[7]) : std::string();
            bool ok = (w.size() == 7 || w.size() == 8) && t && number(w[1], size) && number(w[2], m.advance) &&
                      number(w[3], m.x1) && number(w[4], m.y1) && number(w[5], m.x2) && number(w[6], m.y2) &&
                      textFits(size, *t, m) && !font->measures.count({size, *t});
            if (!ok) { drop(); continue; }
            font->measures[{size, *t}] = m;
        } else {
            // An unknown word, or a line under the wrong kind of entry, costs the open entry too:
            // a text line after a svg line removes that drawing.
            drop();
        }
    }
    return out;
}

std::string writeBoxFile(const BoxFile& entries, const FontBoxes& fonts) {
    std::string s =
        "# Ink boxes of the drawings the layout names, by a hash of each SVG file's bytes, and the\n"
        "# measures of the texts it sets, by a hash of each font file and what measured them.\n"
        "# Made by vocales_ink_boxes; a file whose bytes have changed is measured again on loading.\n";
    // Appended piece by piece: GCC's -Wrestrict misfires on chains of + at -O3.
    auto put = [&s](std::initializer_list<std::string_view> parts) {
        for (auto p : parts) s.append(p);
    };
    // 16 hex digits and the closing zero.
    char hash[17];
    for (auto& [path, e] : entries) {
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(e.hash));
        const SvgMeasures& m = e.measures;
        put({"svg ", path, " ", hash, " ", text(m.vx), " ", text(m.vy), " ", text(m.vw), " ", text(m.vh), "\n"});
        for (auto& [id, r] : m.boxes) {
            if (r.empty) put({"box #", id, " empty\n"});
            else put({"box #", id, " ", text(r.left), " ", text(r.top), " ", text(r.right), " ", text(r.bottom), "\n"});
        }
    }
    for (auto& [family, f] : fonts) {
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(f.hash));
        // The family is escaped because it may hold spaces. The engine goes out as it is and has
        // to be one word, as the reader takes exactly four.
        put({"font ", escaped(family), " ", hash, " ", f.engine, "\n"});
        for (auto& [key, m] : f.measures) {
            put({"text ", text(key.first), " ", text(m.advance), " ", text(m.x1), " ", text(m.y1), " ", text(m.x2), " ",
                 text(m.y2)});
            // Without this the line ends after seven words, which reads back as the empty text.
            if (!key.second.empty()) put({" ", escaped(key.second)});
            put({"\n"});
        }
    }
    return s;
}

bool boxesFit(const SvgMeasures& m, const std::optional<std::array<double, 4>>& viewBox) {
    // With no root viewBox to compare, only the boxes are judged.
    if (viewBox && *viewBox != std::array<double, 4>{m.vx, m.vy, m.vw, m.vh}) return false;
    // For a viewBox of 0 0 100 50 the room runs from (-100, -50) to (200, 100).
    Rect room = Rect::of(m.vx - m.vw, m.vy - m.vh, m.vx + 2 * m.vw, m.vy + 2 * m.vh);
    return std::all_of(m.boxes.begin(), m.boxes.end(), [&](auto& b) {
        const Rect& r = b.second;
        return r.empty || (r.left >= room.left && r.top >= room.top && r.right <= room.right && r.bottom <= room.bottom);
    });
}

}  // namespace eng
