// SPDX-License-Identifier: GPL-3.0-or-later
// Small value types for stage geometry: points, boxes and 2D affine transforms.
#pragma once
#include <algorithm>
#include <cmath>

namespace eng {

struct Point {
    double x = 0, y = 0;
    constexpr bool operator==(const Point&) const = default;
};

// Axis-aligned box; an empty box has no area and joins nothing.
struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;

    [[nodiscard]] static constexpr Rect of(double l, double t, double r, double b) { return {l, t, r, b, false}; }
    [[nodiscard]] constexpr double width() const { return empty ? 0 : right - left; }
    [[nodiscard]] constexpr double height() const { return empty ? 0 : bottom - top; }
    [[nodiscard]] constexpr Point centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // Every empty box is the same box.
    constexpr bool operator==(const Rect& o) const {
        return empty ? o.empty : !o.empty && left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr void join(const Rect& o) {
        if (o.empty) return;
        if (empty) { *this = o; return; }
        left = std::min(left, o.left); top = std::min(top, o.top);
        right = std::max(right, o.right); bottom = std::max(bottom, o.bottom);
    }
    [[nodiscard]] constexpr bool contains(Point p) const {
        return !empty && p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // Any positive overlap counts; touching edges do not.
    [[nodiscard]] constexpr bool overlaps(const Rect& o) const {
        return !empty && !o.empty && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    // What the two boxes share; empty unless they overlap.
    [[nodiscard]] constexpr Rect intersection(const Rect& o) const {
        if (!overlaps(o)) return {};
        return of(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom));
    }
};

// x' = a*x + c*y + e ; y' = b*x + d*y + f  (the same layout as cairo_matrix_t)
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    constexpr bool operator==(const Affine&) const = default;
    [[nodiscard]] static constexpr Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    // Position, rotation (degrees) and scale, applied as scale, then rotate, then move.
    [[nodiscard]] static Affine place(double x, double y, double sx, double sy, double rotDeg) {
        double r = rotDeg * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
        if (rotDeg == 0) { cs = 1; sn = 0; }
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
    // this then other: (other * this)(p) = other(this(p))
    [[nodiscard]] constexpr Affine then(const Affine& o) const {
        return {o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d, o.b * c + o.d * d,
                o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
    }
    [[nodiscard]] constexpr Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    [[nodiscard]] constexpr double det() const { return a * d - b * c; }
    [[nodiscard]] bool invertible() const { return std::abs(det()) > 1e-12; }
    [[nodiscard]] Affine inverse() const {
        double k = det();
        if (std::abs(k) < 1e-12) return {0, 0, 0, 0, 0, 0};
        return {d / k, -b / k, -c / k, a / k, (c * f - d * e) / k, (b * e - a * f) / k};
    }
    [[nodiscard]] constexpr Rect applyBox(const Rect& r) const {
        if (r.empty) return r;
        Point p[4] = {apply({r.left, r.top}), apply({r.right, r.top}), apply({r.left, r.bottom}),
                      apply({r.right, r.bottom})};
        Rect o = Rect::of(p[0].x, p[0].y, p[0].x, p[0].y);
        for (auto& q : p) o.join(Rect::of(q.x, q.y, q.x, q.y));
        return o;
    }
};

}  // namespace eng
