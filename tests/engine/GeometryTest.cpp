// SPDX-License-Identifier: GPL-3.0-or-later
// Boxes: what two share, and when two are the same.
#include <gtest/gtest.h>

#include "engine/scene/Geometry.hpp"

namespace {

using eng::Rect;

TEST(Geometry, TwoBoxesShareOnlyAPositiveOverlap) {
    struct Case {
        const char* what;
        Rect a, b, shared;
    };
    const Case cases[] = {
        {"overlapping", Rect::of(0, 0, 10, 10), Rect::of(5, 2, 20, 8), Rect::of(5, 2, 10, 8)},
        {"one inside the other", Rect::of(0, 0, 10, 10), Rect::of(2, 2, 3, 3), Rect::of(2, 2, 3, 3)},
        {"touching edges", Rect::of(0, 0, 10, 10), Rect::of(10, 0, 20, 10), Rect{}},
        {"apart", Rect::of(0, 0, 1, 1), Rect::of(5, 5, 6, 6), Rect{}},
        {"with an empty box", Rect::of(0, 0, 10, 10), Rect{}, Rect{}},
    };
    // Each pair is tried both ways because the shared box must not depend on which one is asked.
    // In the first row it takes the larger left and top, 5 and 2, and the smaller right and
    // bottom, 10 and 8.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.intersection(c.b), c.shared) << c.what;
        EXPECT_EQ(c.b.intersection(c.a), c.shared) << c.what << ", the other way";
    }
}

TEST(Geometry, EveryEmptyBoxIsTheSame) {
    // The box keeps its old coordinates under the empty flag, so comparing has to ignore them once
    // the flag is set.
    Rect stale = Rect::of(1, 2, 3, 4);
    stale.empty = true;
    EXPECT_EQ(stale, Rect{});
    EXPECT_NE(Rect::of(0, 0, 0, 0), Rect{}) << "a box of no area that stands somewhere is not empty";
    EXPECT_NE(Rect::of(0, 0, 1, 1), Rect::of(0, 0, 1, 2));
    // This is checked while compiling, so Rect::of and width have to stay constexpr.
    static_assert(Rect::of(0, 0, 4, 2).width() == 4);
}

}  // namespace
