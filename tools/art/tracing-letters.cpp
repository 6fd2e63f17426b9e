// SPDX-License-Identifier: GPL-3.0-or-later
// Lays out the tracing screen's letters and derives, from each letter as the game draws it,
// the path a child's finger takes along it in writing order: the checkpoints stand on that
// path, and the instruction clips run a hand along it.
//
// Each letter's strokes are given below as rough way points (fractions of the letter's ink
// box, in the order school teaches). The script renders the letter with the game's own text
// drawing, pulls every point of the strokes onto the middle of the painted shape (the crest of
// its distance map), spreads the set's checkpoints along the strokes by length, and refuses a
// point that lies too near the letter's edge.
//
// Writes assets/art/symbols/tracing-letters.layout and assets/art/tracing/guides.svg (under
// another assets folder with --out DIR). Built by CMake as vocales_tracing_letters; run it with
// tools/art/tracing-letters.sh [--out DIR] [--debug DIR] (DIR gets a picture per letter).
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/draw/ArtLibrary.hpp"
#include "screens/drawing/TracingCheckpoints.hpp"

using eng::Point;
using eng::Rect;
using Path = std::vector<Point>;

namespace {

// One stroke of a letter, as way points. A joined stroke goes on without lifting the finger; a
// quiet one goes back over a line already drawn (up a stem before coming down it) and carries
// no checkpoints of its own.
struct Stroke {
    Path way;  // fractions of the ink box (0,0 top left)
    // A quiet stroke still belongs to the hand's run, but it gets no dotted line and is left out
    // when the checkpoints are shared out.
    bool joined = false, quiet = false;
};
// S puts the finger down anew, J goes on from the stroke before, and Q goes on and is quiet too.
// Since Q sets both flags, the hand does not lift before a retraced line.
Stroke S(Path p) { return {std::move(p), false, false}; }
Stroke J(Path p) { return {std::move(p), true, false}; }
Stroke Q(Path p) { return {std::move(p), true, true}; }

struct Letter {
    const char* text;
    std::vector<Stroke> strokes;
};

struct Style {
    int style;
    const char* symbol;  // the background's clip class
    const char* font;
    double size, stroke;
    double reach;  // how far across a stroke the path may move to find its middle
    // The order is a, e, i, o, u: the index is matched against the vowel number of the checkpoint
    // set and picks the name in kVowelNames.
    Letter letters[5];
};

// The writing band between the two tool bars, and the room the five letters share.
constexpr double kBandTop = 92, kBandBottom = 392, kLeft = 34, kRight = 766;
// Pixels per stage pixel in the rendered masks.
constexpr double kScale = 4;
// A checkpoint's middle stays this far inside the painted letter, and every point of the path
// at least `kOnPath`.
constexpr double kInside = 2.5, kOnPath = 0.5;
// Two checkpoints of a letter stand at least this far apart across or down, so the touch
// marker (24 px) resting on one never touches another (16 px).
constexpr double kApart = 21;

// The way points need only be rough, because snap() moves them across the stroke by up to `reach`.
// They must still lie nearer to their own stroke than to a neighbouring one, or the search may
// settle on the wrong line.
const Style kStyles[] = {
    {1, "FondoCartaMinusMC", "Ecolier_court", 450, 15, 16,
     {{"a", {S({{0.47, 0.1}, {0.3, 0.02}, {0.14, 0.15}, {0.06, 0.5}, {0.14, 0.88}, {0.3, 0.97}, {0.45, 0.8}}),
             Q({{0.5, 0.6}, {0.55, 0.04}}),
             J({{0.55, 0.04}, {0.55, 0.5}, {0.58, 0.88}, {0.7, 0.98}, {0.84, 0.88}, {0.92, 0.7}, {0.97, 0.52}})}},
      {"e", {S({{0.33, 0.5}, {0.5, 0.49}, {0.66, 0.42}, {0.74, 0.27}, {0.68, 0.1}, {0.5, 0.04}, {0.3, 0.1}, {0.17, 0.3},
                {0.15, 0.55}, {0.2, 0.8}, {0.35, 0.95}, {0.55, 0.97}, {0.72, 0.85}, {0.86, 0.65}, {0.94, 0.5}})}},
      {"i", {S({{0.25, 0.33}, {0.25, 0.6}, {0.25, 0.85}, {0.35, 0.99}, {0.55, 0.96}, {0.75, 0.8}, {0.9, 0.63}}),
             S({{0.2, 0.05}, {0.22, 0.09}})}},
      {"o", {S({{0.42, 0.03}, {0.2, 0.1}, {0.06, 0.45}, {0.15, 0.85}, {0.35, 0.97}, {0.52, 0.75}, {0.6, 0.45}, {0.55, 0.2},
                {0.45, 0.04}}),
             J({{0.47, 0.1}, {0.57, 0.3}, {0.65, 0.45}, {0.8, 0.5}, {0.97, 0.46}})}},
      {"u", {S({{0.07, 0.02}, {0.07, 0.45}, {0.08, 0.85}, {0.2, 0.98}, {0.38, 0.88}, {0.5, 0.7}}),
             Q({{0.53, 0.5}, {0.55, 0.02}}),
             J({{0.55, 0.02}, {0.55, 0.45}, {0.56, 0.85}, {0.68, 0.98}, {0.84, 0.88}, {0.92, 0.7}, {0.97, 0.52}})}}}},
    {2, "FondoMoldeMayusMC", "Andika", 215, 0, 15,
     {{"A", {S({{0.49, 0.03}, {0.3, 0.5}, {0.08, 0.97}}), S({{0.51, 0.03}, {0.7, 0.5}, {0.92, 0.97}}),
             S({{0.22, 0.72}, {0.5, 0.72}, {0.78, 0.72}})}},
      {"E", {S({{0.13, 0.04}, {0.13, 0.5}, {0.13, 0.96}}), S({{0.15, 0.04}, {0.5, 0.04}, {0.92, 0.04}}),
             S({{0.15, 0.5}, {0.45, 0.5}, {0.83, 0.5}}), S({{0.15, 0.96}, {0.5, 0.96}, {0.94, 0.96}})}},
      {"I", {S({{0.08, 0.04}, {0.92, 0.04}}), S({{0.5, 0.06}, {0.5, 0.5}, {0.5, 0.94}}), S({{0.08, 0.96}, {0.92, 0.96}})}},
      {"O", {S({{0.5, 0.05}, {0.2, 0.14}, {0.07, 0.5}, {0.2, 0.86}, {0.5, 0.95}, {0.8, 0.86}, {0.93, 0.5}, {0.8, 0.14}, {0.52, 0.05}})}},
      {"U", {S({{0.08, 0.03}, {0.08, 0.45}, {0.12, 0.8}, {0.3, 0.95}, {0.5, 0.96}, {0.72, 0.93}, {0.88, 0.78}, {0.92, 0.45},
                {0.92, 0.03}})}}}},
    {3, "FondoMoldeMinusMC", "Andika", 275, 0, 16,
     {{"a", {S({{0.78, 0.2}, {0.55, 0.08}, {0.3, 0.14}, {0.12, 0.45}, {0.15, 0.82}, {0.35, 0.9}, {0.6, 0.7}, {0.78, 0.4}}),
             Q({{0.8, 0.35}, {0.88, 0.06}}), J({{0.88, 0.06}, {0.88, 0.5}, {0.9, 0.96}})}},
      {"e", {S({{0.1, 0.5}, {0.5, 0.5}, {0.9, 0.5}, {0.82, 0.2}, {0.5, 0.07}, {0.2, 0.18}, {0.08, 0.5}, {0.2, 0.84}, {0.5, 0.93},
                {0.9, 0.85}})}},
      {"i", {S({{0.5, 0.34}, {0.5, 0.65}, {0.5, 0.97}}), S({{0.5, 0.08}, {0.5, 0.1}})}},
      {"o", {S({{0.5, 0.07}, {0.2, 0.18}, {0.08, 0.5}, {0.2, 0.84}, {0.5, 0.93}, {0.8, 0.84}, {0.92, 0.5}, {0.8, 0.18}, {0.52, 0.07}})}},
      {"u", {S({{0.09, 0.04}, {0.09, 0.45}, {0.13, 0.8}, {0.3, 0.9}, {0.55, 0.75}, {0.8, 0.5}}), Q({{0.82, 0.45}, {0.86, 0.03}}),
             J({{0.86, 0.03}, {0.86, 0.5}, {0.9, 0.95}})}}}},
    {4, "FondoCartaMayusMC", "Ecolier_court", 188, 12, 8,
     {{"A", {S({{0.05, 0.88}, {0.2, 0.97}, {0.3, 0.75}, {0.34, 0.6}, {0.37, 0.45}, {0.39, 0.3}, {0.42, 0.15}, {0.46, 0.03}}),
             J({{0.47, 0.08}, {0.5, 0.4}, {0.52, 0.7}, {0.58, 0.92}, {0.7, 0.97}, {0.85, 0.92}, {0.97, 0.8}}),
             S({{0.1, 0.6}, {0.3, 0.5}, {0.5, 0.55}, {0.78, 0.45}})}},
      {"E", {S({{0.3, 0.03}, {0.12, 0.08}, {0.05, 0.2}, {0.14, 0.33}, {0.32, 0.38}, {0.55, 0.3}, {0.8, 0.18}, {0.87, 0.07},
                {0.7, 0.03}, {0.5, 0.1}, {0.38, 0.25}, {0.4, 0.42}, {0.25, 0.5}, {0.12, 0.62}, {0.1, 0.8}, {0.25, 0.94},
                {0.5, 0.98}, {0.75, 0.92}, {0.97, 0.8}})}},
      {"I", {S({{0.13, 0.28}, {0.06, 0.15}, {0.2, 0.04}, {0.45, 0.06}, {0.68, 0.15}, {0.85, 0.1}, {0.93, 0.03}, {0.8, 0.05},
                {0.65, 0.15}, {0.6, 0.35}, {0.58, 0.6}, {0.55, 0.82}, {0.42, 0.97}, {0.2, 0.97}, {0.07, 0.88}})}},
      {"O", {S({{0.27, 0.07}, {0.12, 0.25}, {0.05, 0.5}, {0.12, 0.8}, {0.35, 0.97}, {0.65, 0.93}, {0.85, 0.7}, {0.92, 0.4},
                {0.82, 0.12}, {0.6, 0.02}, {0.42, 0.08}, {0.33, 0.3}, {0.42, 0.47}, {0.58, 0.4}, {0.6, 0.2}})}},
      {"U", {S({{0.28, 0.3}, {0.25, 0.44}, {0.12, 0.47}, {0.03, 0.35}, {0.05, 0.12}, {0.18, 0.02}, {0.3, 0.04}, {0.35, 0.2},
                {0.37, 0.55}, {0.4, 0.85}, {0.48, 0.97}, {0.56, 0.9}, {0.6, 0.6}}),
             Q({{0.62, 0.55}, {0.67, 0.03}}),
             J({{0.67, 0.03}, {0.68, 0.5}, {0.69, 0.85}, {0.78, 0.98}, {0.9, 0.93}, {0.99, 0.82}})}}}},
};

// Upper case for all four styles, as these go into the names of the layout's children and symbols,
// not into the drawn text.
const char* kVowelNames[] = {"A", "E", "I", "O", "U"};

// The layout written at the end repeats this font, size, stroke and anchor. If the two differed,
// the path would be measured on one letter and the game would draw another.
eng::TextStyle styleOf(eng::ArtLibrary& art, const Style& s) {
    eng::TextStyle st;
    st.font = art.font(s.font);
    st.size = s.size;
    st.stroke = s.stroke;
    st.anchor = "baseline";
    return st;
}

// The painted letter as a mask, and its distance map: how far (stage px) each pixel lies inside.
struct Mask {
    Rect box;  // stage box the mask covers
    // Size in mask pixels, kScale of them to a stage pixel. `inside` holds the rows one after
    // another, from the top.
    int w = 0, h = 0;
    std::vector<float> inside;
    // Takes a stage point and reads the one mask pixel it falls in, without blending neighbours:
    // 2.5 px right of the box's left edge is column 10. Outside the box the answer is 0, the same
    // as unpainted, so searches may run over the edge.
    double at(Point p) const {
        int i = int((p.x - box.left) * kScale), j = int((p.y - box.top) * kScale);
        if (i < 0 || j < 0 || i >= w || j >= h) return 0;
        return inside[size_t(j) * w + i];
    }
};

// One dimension of the exact squared distance transform (Felzenszwalb and Huttenlocher).
void edt1(std::vector<float>& f, int n) {
    // Each cell q stands for a parabola with its lowest point at (q, f[q]), and the result is the
    // lower envelope of them all. v lists the cells whose parabolas form the envelope so far, z
    // the borders between them, and k is the last one in use.
    std::vector<float> d(n);
    std::vector<int> v(n);
    std::vector<float> z(n + 1);
    int k = 0;
    v[0] = 0;
    // The outer borders are set far beyond any cell index, so the first parabola covers the whole
    // line until another cuts into it.
    z[0] = -1e20f;
    z[1] = 1e20f;
    for (int q = 1; q < n; ++q) {
        float s;
        while (true) {
            // Where the parabolas of q and v[k] cross. For cells 0 and 4, both with f = 0, this is
            // (16 - 0) / 8 = 2, halfway between them.
            s = ((f[q] + float(q) * q) - (f[v[k]] + float(v[k]) * v[k])) / (2.0f * q - 2.0f * v[k]);
            // A crossing at or before the left border of the last parabola means that one is
            // hidden completely, so it is dropped and the new one is tried against the one before
            // it.
            if (s <= z[k] && k > 0) --k;
            else break;
        }
        if (s <= z[k]) { v[0] = q; z[0] = -1e20f; z[1] = 1e20f; k = 0; continue; }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e20f;
    }
    k = 0;
    // q only grows, so k never has to step back and the pass stays linear. Taking 0, inf, inf, 0
    // as input gives 0, 1, 1, 0: squared distances to the nearest zero cell.
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        d[q] = (q - v[k]) * float(q - v[k]) + f[v[k]];
    }
    f = d;
}

// `at` is the letter's registration point on the stage, and the bounds are relative to it. The
// mask is therefore laid out in stage coordinates, and the paths can be looked up in it directly.
Mask maskOf(const eng::TextArt& t, Point at) {
    Mask m;
    Rect b = t.bounds();
    // The 4 px border becomes 16 mask pixels of unpainted ground on each side. It gives the
    // distance transform zeros to measure from around the letter's outer edge.
    m.box = Rect::of(b.left + at.x - 4, b.top + at.y - 4, b.right + at.x + 4, b.bottom + at.y + 4);
    m.w = int(std::ceil(m.box.width() * kScale));
    m.h = int(std::ceil(m.box.height() * kScale));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, m.w, m.h);
    cairo_t* cr = cairo_create(s);
    // Scaling comes first, so the translation after it is still given in stage pixels.
    cairo_scale(cr, kScale, kScale);
    cairo_translate(cr, at.x - m.box.left, at.y - m.box.top);
    t.draw(cr);
    cairo_destroy(cr);
    // Cairo may hold back drawing, so the surface has to be flushed before its pixels are read
    // directly.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Cairo pads the rows of an A8 surface, so the stride can be larger than the width and has to
    // be used to find a row.
    int stride = cairo_image_surface_get_stride(s);
    const float inf = 1e20f;
    m.inside.assign(size_t(m.w) * m.h, 0);
    // A pixel counts as painted from about half coverage on. Painted pixels start at a huge
    // distance and unpainted ones at 0, which is the input edt1() expects.
    for (int j = 0; j < m.h; ++j)
        for (int i = 0; i < m.w; ++i) m.inside[size_t(j) * m.w + i] = data[j * stride + i] >= 128 ? inf : 0;
    // The pixel data belongs to the surface, so this has to wait until the mask is filled.
    cairo_surface_destroy(s);
    // The squared distance splits into its two directions: a pass down each column, then one along
    // each row over the column results, gives the exact distance in the plane.
    std::vector<float> col(m.h), row(m.w);
    for (int i = 0; i < m.w; ++i) {
        for (int j = 0; j < m.h; ++j) col[j] = m.inside[size_t(j) * m.w + i];
        edt1(col, m.h);
        for (int j = 0; j < m.h; ++j) m.inside[size_t(j) * m.w + i] = col[j];
    }
    for (int j = 0; j < m.h; ++j) {
        for (int i = 0; i < m.w; ++i) row[i] = m.inside[size_t(j) * m.w + i];
        edt1(row, m.w);
        // The root is taken only now, because the row pass needs squared values. Dividing by
        // kScale turns mask pixels into stage pixels: a squared distance of 144 is 12 mask pixels,
        // or 3 stage pixels.
        for (int i = 0; i < m.w; ++i) m.inside[size_t(j) * m.w + i] = float(std::sqrt(row[i]) / kScale);
    }
    return m;
}

double dist(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// An empty path or a single point has length 0.
double length(const Path& p) {
    double l = 0;
    for (size_t i = 1; i < p.size(); ++i) l += dist(p[i - 1], p[i]);
    return l;
}

// The point at arc length s along p.
Point along(const Path& p, double s) {
    // Walks the segments and takes each one's length off s until the rest fits. An s below 0 gives
    // the first point and one past the end gives the last, which the sliding of checkpoints in
    // main() relies on. The path must not be empty.
    for (size_t i = 1; i < p.size(); ++i) {
        double d = dist(p[i - 1], p[i]);
        if (s <= d || i + 1 == p.size()) {
            // Two equal points in a row make a segment of length 0, which must not be divided by.
            double t = d > 0 ? std::clamp(s / d, 0.0, 1.0) : 0;
            return {p[i - 1].x + (p[i].x - p[i - 1].x) * t, p[i - 1].y + (p[i].y - p[i - 1].y) * t};
        }
        s -= d;
    }
    return p.back();
}

Path resample(const Path& p, double step) {
    Path out;
    double l = length(p);
    // Rounding up keeps the spacing at or below `step` and both ends in the result: 10.4 px with
    // step 1 becomes 11 equal pieces, so 12 points.
    int n = std::max(1, int(std::ceil(l / step)));
    for (int i = 0; i <= n; ++i) out.push_back(along(p, l * i / n));
    return out;
}

// Pulls every point across the stroke onto the crest of the distance map, then smooths.
Path snap(const Path& rough, const Mask& m, double reach, std::string& trouble) {
    // One point per stage pixel, so that the smoothing window below covers about the same length
    // on every stroke.
    Path p = resample(rough, 1);
    if (p.size() < 2) {  // a dot: climb to the deepest point near it
        Point best = p[0];
        for (double dy = -reach; dy <= reach; dy += 0.25)
            for (double dx = -reach; dx <= reach; dx += 0.25) {
                Point q{p[0].x + dx, p[0].y + dy};
                if (m.at(q) > m.at(best)) best = q;
            }
        return {best};
    }
    Path out(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        // The direction comes from the two neighbours, or from the point itself and its one
        // neighbour at an end. Turned by a right angle, it is the line across the stroke that is
        // searched.
        Point a = p[i == 0 ? 0 : i - 1], b = p[i + 1 < p.size() ? i + 1 : i];
        double tx = b.x - a.x, ty = b.y - a.y, tl = std::hypot(tx, ty);
        Point n = tl > 0 ? Point{-ty / tl, tx / tl} : Point{0, 0};
        Point best = p[i];
        // Depth is at least 0 and the largest reach in the table costs 0.64, so the first
        // candidate beats -1 and sets a real score.
        double score = -1;
        for (double d = -reach; d <= reach; d += 0.25) {
            Point q{p[i].x + n.x * d, p[i].y + n.y * d};
            // The small charge for distance keeps a point from wandering far for almost no gain:
            // moving 10 px away has to bring more than 0.4 px of depth. It also settles most ties
            // in favour of the nearer place.
            double s = m.at(q) - 0.04 * std::abs(d);
            if (s > score) { score = s; best = q; }
        }
        out[i] = best;
    }
    // Neighbouring points may have landed unevenly, so each is averaged with up to four on either
    // side, four times over. A pass reads from `out` and writes to `sm`, so it does not mix in its
    // own results.
    for (int pass = 0; pass < 4; ++pass) {
        Path sm = out;
        for (size_t i = 0; i < out.size(); ++i) {
            double sx = 0, sy = 0;
            int c = 0;
            for (int k = -4; k <= 4; ++k) {
                long j = long(i) + k;
                if (j < 0 || j >= long(out.size())) continue;
                sx += out[size_t(j)].x;
                sy += out[size_t(j)].y;
                ++c;
            }
            sm[i] = {sx / c, sy / c};
        }
        // Averaging at an end has neighbours on one side alone and would pull the end inwards,
        // shortening the stroke a little with each pass.
        sm.front() = out.front();
        sm.back() = out.back();
        out = sm;
    }
    // Snapping and smoothing have changed the gaps between points, so they are evened out again
    // before the test below and before guide() takes every second point.
    out = resample(out, 1);
    // Smoothing can cut a tight corner and leave the paint. The first such point is reported and
    // the path is still returned; the caller marks the run as failed.
    for (auto& q : out)
        if (m.at(q) < kOnPath) {
            std::ostringstream os;
            os << " off the letter near " << q.x << "," << q.y << " (" << m.at(q) << " px inside)";
            trouble = os.str();
            break;
        }
    return out;
}

// How many of `count` checkpoints each stroke gets: by length, at least one each.
std::vector<int> share(const std::vector<double>& lengths, int count) {
    double total = 0;
    for (double l : lengths) total += l;
    // One each is handed out at the start, and the rest go one by one to the stroke furthest
    // behind its share. Lengths 60, 30 and 10 with a count of 5 want 2, 0.5 and 0 more; both spare
    // ones go to the first, giving 3, 1, 1. The sum is `count` as long as there are no more
    // strokes than that.
    std::vector<int> n(lengths.size(), 1);
    int left = count - int(lengths.size());
    std::vector<double> want(lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i) want[i] = std::max(0.0, lengths[i] / total * count - 1);
    while (left > 0) {
        size_t best = 0;
        for (size_t i = 1; i < want.size(); ++i)
            if (want[i] - (n[i] - 1) > want[best] - (n[best] - 1)) best = i;
        ++n[best];
        --left;
    }
    return n;
}

// One decimal, and none for a whole number: 12.25 becomes 12.3 and 12.04 becomes 12.
std::string num(double v) {
    std::ostringstream os;
    os << std::round(v * 10) / 10;
    return os.str();
}

struct Placed {
    // The three pointers refer to constant tables that outlast the run, so a Placed can be moved
    // into the vector freely.
    const vocales::CheckpointSet* set;
    const Style* style;
    const Letter* letter;
    // Stroke and checkpoint points are stage coordinates, not offsets from this point.
    Point at;  // registration point of the letter
    std::vector<Path> strokes;
    std::vector<Point> checkpoints;
    const Stroke& of(size_t s) const { return letter->strokes[s]; }
};

// The hand's run along the strokes, one key a frame: it appears on the start, runs at an even
// pace, lifts between strokes, rests at the end, and the clip loops.
void handKeys(std::ostream& o, const Placed& p, int& frames) {
    const double speed = 4.5;  // stage px per tick
    // f is the frame of the next key and only moves forward. A lone stroke of 45 px fades in over
    // frames 1 to 5, waits until 10, runs in 10 steps to 20, rests to 25, is gone at 29, and the
    // clip has 41 frames.
    int f = 1;
    auto key = [&](Point q, const std::string& extra) {
        o << "  key mano " << f << " x=" << num(q.x) << " y=" << num(q.y) << extra << " ease=linear\n";
    };
    for (size_t s = 0; s < p.strokes.size(); ++s) {
        const Path& path = p.strokes[s];
        Point start = path.front();
        // A joined stroke skips the appearance: the hand is already visible at the end of the
        // stroke before and reaches the new start in the next frame.
        if (!p.of(s).joined) {
            o << "  key mano " << f << " show x=" << num(start.x) << " y=" << num(start.y)
              << " scale=0.5 alpha=0 ease=out\n";
            f += 4;
            o << "  key mano " << f << " x=" << num(start.x) << " y=" << num(start.y) << " scale=0.85 alpha=1 ease=hold\n";
            f += 5;
        }
        double l = length(path);
        // Whole steps of equal length, so the pace is at most `speed` and the last key falls
        // exactly on the stroke's end.
        int steps = std::max(1, int(std::ceil(l / speed)));
        for (int i = 0; i <= steps; ++i, ++f) key(along(path, l * i / steps), i == 0 ? " scale=0.85 alpha=1" : "");
        // Whether to lift depends on the next stroke, not on this one.
        bool lifts = s + 1 == p.strokes.size() || !p.of(s + 1).joined;
        if (!lifts) continue;
        f += 4;
        key(path.back(), " alpha=1 scale=0.85");
        f += 4;
        o << "  key mano " << f << " x=" << num(path.back().x) << " y=" << num(path.back().y)
          << " alpha=0 scale=0.7 hide ease=hold\n";
        // A short pause before the next stroke, a longer one before the clip starts over.
        f += s + 1 < p.strokes.size() ? 2 : 12;
    }
    frames = f;
}

// A dotted line along each stroke with arrow heads showing the way, and a green start dot.
void guide(std::ostream& o, const Placed& p) {
    o << "<g id=\"guia" << p.set->instruction << "\">\n";
    for (size_t k = 0; k < p.strokes.size(); ++k) {
        const Path& path = p.strokes[k];
        // A quiet stroke runs back over a line already dotted, and a second row of dots would blur
        // the first.
        if (path.size() < 2 || p.of(k).quiet) continue;
        o << "<path d=\"M";
        // Every second point is enough for the curve. The last point is added after the loop,
        // since the steps of two miss it when the number of points is even.
        for (size_t i = 0; i < path.size(); i += 2) o << (i ? " L" : "") << num(path[i].x) << " " << num(path[i].y);
        o << " L" << num(path.back().x) << " " << num(path.back().y)
          << "\" fill=\"none\" stroke=\"#3A7BD5\" stroke-width=\"3.5\" stroke-linecap=\"round\" stroke-dasharray=\"0 11\"/>\n";
        double l = length(path);
        // The first arrow stands clear of the start dot and none comes within 16 px of the end. A
        // stroke of 120 px gets arrows at 36 and 98; one of 52 px or less gets none.
        for (double s = 36; s < l - 16; s += 62) {
            // The direction is taken over 6 px around the arrow, which is steadier than a single 1
            // px segment. SVG's y axis points down like the stage's, so the angle needs no change
            // of sign.
            Point a = along(path, s - 3), b = along(path, s + 3), c = along(path, s);
            double ang = std::atan2(b.y - a.y, b.x - a.x) * 180 / M_PI;
            o << "<path transform=\"translate(" << num(c.x) << " " << num(c.y) << ") rotate(" << num(ang)
              << ")\" d=\"M-5 -6 L3 0 L-5 6\" fill=\"none\" stroke=\"#3A7BD5\" stroke-width=\"3.5\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
        }
    }
    std::vector<Point> dots;  // two strokes that start together share one dot
    for (size_t k = 0; k < p.strokes.size(); ++k) {
        Point start = p.strokes[k].front();
        if (p.of(k).joined || std::any_of(dots.begin(), dots.end(), [&](Point d) { return dist(d, start) < 14; })) continue;
        dots.push_back(start);
        o << "<circle cx=\"" << num(start.x) << "\" cy=\"" << num(start.y)
          << "\" r=\"8\" fill=\"#5CC26B\" stroke=\"#2B2B3A\" stroke-width=\"3\"/>\n";
    }
    o << "</g>\n";
}

void debugPicture(const std::string& dir, const Placed& p, const eng::TextArt& body) {
    Rect b = body.bounds();
    // Three picture pixels to a stage pixel, with a margin of 20 stage pixels around the ink.
    int w = int(b.width() + 40) * 3, h = int(b.height() + 40) * 3;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, 3, 3);
    // From here on the drawing is in stage coordinates, with the ink's corner at (20, 20). The
    // letter alone needs a further shift to its registration point, undone by the restore.
    cairo_translate(cr, 20 - b.left - p.at.x, 20 - b.top - p.at.y);
    cairo_save(cr);
    cairo_translate(cr, p.at.x, p.at.y);
    cairo_set_source_rgb(cr, 0.75, 0.85, 0.95);
    body.draw(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 0.3);
    Rect ink = Rect::of(b.left + p.at.x, b.top + p.at.y, b.right + p.at.x, b.bottom + p.at.y);
    // A grid in tenths of the ink box, stronger at 0, 0.5 and 1, so way points for the table can
    // be read off the picture.
    for (int i = 0; i <= 10; ++i) {
        cairo_set_source_rgba(cr, 1, 0, 0, i % 5 ? 0.35 : 0.9);
        cairo_move_to(cr, ink.left + ink.width() * i / 10, ink.top);
        cairo_line_to(cr, ink.left + ink.width() * i / 10, ink.bottom);
        cairo_move_to(cr, ink.left, ink.top + ink.height() * i / 10);
        cairo_line_to(cr, ink.right, ink.top + ink.height() * i / 10);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 1);
    for (auto& path : p.strokes) {
        cairo_set_source_rgb(cr, 0.2, 0.4, 0.9);
        for (size_t i = 0; i < path.size(); ++i) (i ? cairo_line_to : cairo_move_to)(cr, path[i].x, path[i].y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.1, 0.7, 0.2);
        cairo_arc(cr, path[0].x, path[0].y, 3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    for (size_t i = 0; i < p.checkpoints.size(); ++i) {
        cairo_set_source_rgba(cr, 1, 0.3, 0.1, 0.8);
        cairo_rectangle(cr, p.checkpoints[i].x - 8, p.checkpoints[i].y - 8, 16, 16);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
        cairo_move_to(cr, p.checkpoints[i].x + 3, p.checkpoints[i].y - 3);
        cairo_set_font_size(cr, 7);
        cairo_show_text(cr, std::to_string(i + 1).c_str());
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, (dir + "/" + p.set->instruction + ".png").c_str());
    cairo_surface_destroy(s);
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = ".", debug, out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--debug" && i + 1 < argc) debug = argv[++i];
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else root = a;
    }
    // --out moves the written files alone; the art is still read from the root folder.
    if (out.empty()) out = root + "/assets";
    eng::ArtLibrary art(root + "/assets/art");
    std::vector<Placed> placed;
    bool ok = true;
    for (const Style& st : kStyles) {
        // The five letters on one baseline, spread so the gaps between them are equal.
        std::vector<std::unique_ptr<eng::TextArt>> arts;
        double widths = 0, top = 1e9, bottom = -1e9;
        for (auto& l : st.letters) {
            arts.push_back(std::make_unique<eng::TextArt>(l.text, styleOf(art, st)));
            Rect b = arts.back()->bounds();
            widths += b.width();
            top = std::min(top, b.top);
            bottom = std::max(bottom, b.bottom);
        }
        // Six gaps for five letters, one at each end too. Widths adding up to 552 leave 732 - 552
        // = 180, so gaps of 30 and the first letter at 64.
        double gap = (kRight - kLeft - widths) / 6;
        // Centres the tallest extent of the set in the band, whose middle is 242. With a top of
        // -150 and a bottom of 50 around the baseline, the baseline goes to 292 and the ink runs
        // from 142 to 342.
        double baseline = (kBandTop + kBandBottom) / 2 - (top + bottom) / 2;
        double x = kLeft + gap;
        for (int v = 0; v < 5; ++v) {
            const Letter& l = st.letters[v];
            Rect b = arts[size_t(v)]->bounds();
            Placed p;
            // The set is used below without a further test, so kCheckpointSets must have an entry
            // for each style and vowel of the table.
            for (auto& s : vocales::kCheckpointSets)
                if (s.style == st.style && s.vowel == v) p.set = &s;
            p.style = &st;
            p.letter = &l;
            // Subtracting b.left puts the ink, not the registration point, at x. x itself stays
            // unrounded, so the rounding does not add up from letter to letter.
            p.at = {std::round(x - b.left), std::round(baseline)};
            x += b.width() + gap;
            if (b.height() < 120) {
                std::cerr << st.symbol << " " << l.text << ": only " << b.height() << " px tall\n";
                // Trouble only clears the flag, so one run reports everything that is wrong with
                // all the letters.
                ok = false;
            }
            Mask m = maskOf(*arts[size_t(v)], p.at);
            Rect ink = Rect::of(b.left + p.at.x, b.top + p.at.y, b.right + p.at.x, b.bottom + p.at.y);
            std::vector<double> lengths;
            for (auto& stroke : l.strokes) {
                Path r;
                // From fractions to stage pixels: (0.47, 0.1) in an ink box of 100 by 200 at (50,
                // 60) is (97, 80).
                for (Point q : stroke.way) r.push_back({ink.left + q.x * ink.width(), ink.top + q.y * ink.height()});
                std::string trouble;
                p.strokes.push_back(snap(r, m, st.reach, trouble));
                if (!trouble.empty()) {
                    std::cerr << p.set->instruction << " stroke " << p.strokes.size() << trouble << "\n";
                    ok = false;
                }
                // Holds the strokes that are not quiet, so its index differs from the stroke's.
                // The floor of 1 keeps a dot's share above zero and the total fit to divide by.
                if (!stroke.quiet) lengths.push_back(std::max(1.0, length(p.strokes.back())));
            }
            auto n = share(lengths, p.set->count);
            // Evenly along each stroke; one that lands where the touch marker resting on an earlier
            // checkpoint would touch it too slides along its stroke to the nearest clear place.
            auto clear = [&](Point q) {
                // Marker and checkpoint are treated as squares, so two clash only when they are
                // near on both axes: 5 px across and 30 px down is clear.
                for (Point o : p.checkpoints)
                    if (std::abs(o.x - q.x) < kApart && std::abs(o.y - q.y) < kApart) return false;
                return m.at(q) >= kInside;
            };
            for (size_t s = 0, c = 0; s < p.strokes.size(); ++s) {
                if (p.of(s).quiet) continue;
                for (int k = 0; k < n[c]; ++k) {
                    // The middle of each of n equal parts: 90 px with three checkpoints gives 15,
                    // 45 and 75, and each may slide by less than its part's 30 px.
                    double at = lengths[c] * (k + 0.5) / n[c], room = lengths[c] / n[c];
                    Point q = along(p.strokes[s], at);
                    // Tries both sides at growing distance, forwards first, and stops at the first
                    // clear place, which makes it the nearest in half-pixel steps.
                    for (double d = 0.5; !clear(q) && d < room; d += 0.5) {
                        if (clear(along(p.strokes[s], at + d))) q = along(p.strokes[s], at + d);
                        else if (clear(along(p.strokes[s], at - d))) q = along(p.strokes[s], at - d);
                    }
                    if (!clear(q)) {
                        std::cerr << p.set->instruction << " checkpoint " << p.checkpoints.size() + 1 << " at " << q.x << ","
                                  << q.y << " has no room (" << m.at(q) << " px inside)\n";
                        ok = false;
                    }
                    // Added even when it has no room, so the numbers in later messages and in the
                    // debug picture stay right.
                    p.checkpoints.push_back(q);
                }
                // Moves on only after a stroke with checkpoints, in step with `lengths` and `n`.
                ++c;
            }
            // Drawn before the run can fail, so a letter with trouble can be looked at.
            if (!debug.empty()) debugPicture(debug, p, *arts[size_t(v)]);
            placed.push_back(std::move(p));
        }
    }
    // Nothing has been written to the output folder yet, so a failed run leaves the earlier files
    // as they were.
    if (!ok) return 1;

    std::filesystem::create_directories(out + "/art/symbols");
    std::filesystem::create_directories(out + "/art/tracing");
    std::ofstream lay(out + "/art/symbols/tracing-letters.layout");
    lay << "# Made by tools/art/tracing-letters.sh from the letters as the game draws them: edit the\n"
           "# script, not this file.\n#\n"
           "# The tracing screen's four style backgrounds (registration point at the stage origin): the\n"
           "# five vowels on one baseline, each a pale see-through body (the strokes drawn beneath show\n"
           "# through) with its dark edge; the instruction clips over them; and on top the checkpoints,\n"
           "# unseen, on the middle of each letter's strokes in writing order.\n\n";
    for (const Style& st : kStyles) {
        lay << "symbol " << st.symbol << "\n";
        // Later children lie on top, so the four layers are gathered separately in one pass over
        // the letters and joined at the end.
        std::ostringstream bodies, edges, instr, cps;
        for (auto& p : placed) {
            if (p.style != &st) continue;
            std::string v = kVowelNames[p.set->vowel];
            // Body and edge share this text, so the two drawings of a letter cannot drift apart.
            std::string common = std::string(" text=\"") + p.letter->text + "\" font=" + st.font + " size=" + num(st.size) +
                                 (st.stroke > 0 ? " stroke=" + num(st.stroke) : "") + " anchor=baseline color=2B2B3A";
            bodies << "  child letra" << v << " -" << common << " fill=6EC6FF alpha=0.22 x=" << num(p.at.x)
                   << " y=" << num(p.at.y) << "\n";
            edges << "  child borde" << v << " -" << common << " fill=none outline=4 x=" << num(p.at.x) << " y=" << num(p.at.y)
                  << "\n";
            // This symbol is defined further down, under a name put together from the same parts;
            // both places have to change together.
            instr << "  child " << p.set->instruction << " Instruccion" << st.symbol << v << "\n";
            // Checkpoints are numbered from 1 in writing order, across all the strokes of the
            // letter.
            for (size_t k = 0; k < p.checkpoints.size(); ++k)
                cps << "  child " << p.set->checkpointPrefix << k + 1 << " PuntoControlTrazoMC x=" << num(p.checkpoints[k].x)
                    << " y=" << num(p.checkpoints[k].y) << " alpha=0\n";
        }
        lay << bodies.str() << edges.str() << instr.str() << cps.str() << "end\n\n";
    }
    std::ofstream svg(out + "/art/tracing/guides.svg");
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Made by tools/art/tracing-letters.sh: edit the script. -->\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"480\" viewBox=\"0 0 800 480\">\n";
    lay << "# Instruction clips: the way to go along the letter, and a hand that runs it over and over.\n";
    for (auto& p : placed) {
        guide(svg, p);
        std::ostringstream keys;
        int frames = 0;
        // The keys go to a buffer first, because the symbol's opening line needs the number of
        // frames, which is known only after the last key.
        handKeys(keys, p, frames);
        lay << "symbol Instruccion" << p.style->symbol << kVowelNames[p.set->vowel] << " frames=" << frames << "\n"
            << "  child guia - art=tracing/guides.svg#guia" << p.set->instruction << " origin=0,0\n"
            << "  child mano DedoGuiaTrazoMC hidden\n"
            << keys.str() << "end\n";
    }
    svg << "</svg>\n";
    for (auto& p : placed)
        std::cout << p.set->instruction << ": " << p.checkpoints.size() << " checkpoints, "
                  << p.strokes.size() << " strokes\n";
    return 0;
}
