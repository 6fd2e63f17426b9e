// SPDX-License-Identifier: GPL-3.0-or-later
// Letters drawn from a font: a body in its own colour, a ring round it drawn apart, and a glyph
// drawn in pieces that still line up.
#include <gtest/gtest.h>

#include <cairo.h>

#include "engine/draw/ArtLibrary.hpp"
#include "engine/draw/Layout.hpp"
#include "engine/draw/Render.hpp"

namespace {

struct Pixel {
    uint32_t rgb;
    int alpha;
};

// Draws `t` on a transparent surface centred on the origin and reads one local point.
Pixel at(const eng::TextArt& t, double x, double y) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, 0.5 - x, 0.5 - y);
    t.draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    uint32_t v = *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    cairo_surface_destroy(s);
    int a = int(v >> 24);
    uint32_t rgb = a ? (((((v >> 16) & 255) * 255 / a) << 16) | ((((v >> 8) & 255) * 255 / a) << 8) | ((v & 255) * 255 / a)) : 0;
    return {rgb, a};
}

eng::TextStyle style(eng::ArtLibrary& art) {
    eng::TextStyle st;
    st.font = art.font("Andika");
    st.size = 200;
    st.rgb = 0x2B2B3A;
    return st;
}

}  // namespace

TEST(TextArt, BodyInItsFillAndTheRingApartLineUp) {
    eng::ArtLibrary art(FIXTURES);
    // "O": its widest point is level with the centre, where its middle is a clear hole.
    eng::TextStyle white = style(art);
    white.fill = 0xFFFFFF;
    eng::TextStyle ring = style(art);
    ring.body = false;
    ring.outline = 6;
    eng::TextArt body("O", white), edge("O", ring);
    eng::Rect b = body.bounds();
    ASSERT_FALSE(b.empty);

    Pixel stroke = at(body, b.left + 6, 0);
    EXPECT_EQ(stroke.alpha, 255);
    EXPECT_EQ(stroke.rgb, 0xFFFFFFu);
    EXPECT_EQ(at(edge, b.left + 6, 0).alpha, 0) << "the ring leaves the letter's own ink alone";
    EXPECT_EQ(at(edge, 0, 0).alpha, 0);
    // Just outside the body: ring, in the ink colour; farther out: nothing.
    Pixel ringPx = at(edge, b.right + 3, 0);
    EXPECT_EQ(ringPx.alpha, 255);
    EXPECT_EQ(ringPx.rgb, 0x2B2B3Au);
    EXPECT_EQ(at(edge, b.right + 9, 0).alpha, 0);
    EXPECT_EQ(at(body, b.right + 3, 0).alpha, 0);
    // The ring's box is the body's grown by its width, round the same centre.
    eng::Rect e = edge.bounds();
    EXPECT_NEAR(e.left, b.left - 6, 0.5);
    EXPECT_NEAR(e.right, b.right + 6, 0.5);
    EXPECT_NEAR(e.top, b.top - 6, 0.5);
    EXPECT_NEAR(e.bottom, b.bottom + 6, 0.5);
}

TEST(TextArt, AClippedPieceKeepsThePlaceOfTheWholeGlyph) {
    eng::ArtLibrary art(FIXTURES);
    eng::TextStyle whole = style(art);
    eng::TextStyle lower = style(art);
    lower.clip = eng::Rect::of(-100, 0, 100, 100);
    eng::TextArt full("I", whole), half("I", lower);
    EXPECT_EQ(full.bounds().left, half.bounds().left);
    EXPECT_EQ(half.bounds().top, 0);
    EXPECT_EQ(half.bounds().bottom, full.bounds().bottom);
    EXPECT_EQ(at(half, 0, 20).alpha, 255);
    EXPECT_EQ(at(half, 0, -20).alpha, 0);
    EXPECT_EQ(at(full, 0, -20).alpha, 255);
    // A clip that misses the letter leaves nothing to draw or to hit.
    eng::TextStyle off = style(art);
    off.clip = eng::Rect::of(500, 500, 600, 600);
    EXPECT_TRUE(eng::TextArt("I", off).bounds().empty);
}

TEST(TextArt, LayoutTextTakesFillOutlineAndClip) {
    eng::ArtLibrary art(FIXTURES);
    eng::Layout l(art);
    l.loadText("symbol A\n  child x - text=I font=Andika size=90 fill=FFFFFF outline=4 clip=-50,-10,50,60\n"
               "  child y - text=I font=Andika size=90 fill=none outline=3\nend\n",
               "test.layout");
    auto& kids = l.symbol("A")->children;
    auto& x = dynamic_cast<const eng::TextArt&>(*kids[0].drawing).style();
    auto& y = dynamic_cast<const eng::TextArt&>(*kids[1].drawing).style();
    EXPECT_EQ(x.fill, std::optional<uint32_t>(0xFFFFFF));
    EXPECT_TRUE(x.body);
    EXPECT_EQ(x.outline, 4);
    ASSERT_TRUE(x.clip);
    EXPECT_EQ(x.clip->top, -10);
    EXPECT_EQ(x.clip->right, 50);
    EXPECT_FALSE(y.body);
    struct Case {
        const char* attrs;
        const char* says;
    } cases[] = {
        {"fill=none", "paints nothing"},
        {"clip=1,2,3", "expected L,T,R,B"},
        {"clip=10,0,5,8", "empty box"},
        {"fill=white", "not a colour"},
    };
    for (auto& c : cases) {
        eng::Layout bad(art);
        try {
            bad.loadText(std::string("symbol A\n  child x - text=I font=Andika size=90 ") + c.attrs + "\nend\n", "t.layout");
            ADD_FAILURE() << "accepted: " << c.attrs;
        } catch (const eng::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(TextArt, ALetterScaledToNothingLeavesTheRestOfTheStageDrawn) {
    // Letters pop in from scale 0; the ones drawn after them must still show.
    eng::ArtLibrary art(FIXTURES);
    eng::TextStyle st = style(art);
    eng::Node root("");
    auto popping = std::make_shared<eng::Node>("popping");
    popping->drawing = std::make_shared<eng::TextArt>("O", st);
    popping->scaleX = popping->scaleY = 0;
    auto after = std::make_shared<eng::Node>("after");
    after->drawing = std::make_shared<eng::TextArt>("I", st);
    after->x = 50;
    after->y = 50;
    root.add(popping);
    root.add(after);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_t* cr = cairo_create(s);
    eng::Renderer r;
    r.paint(cr, root);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* px = cairo_image_surface_get_data(s) + 50 * cairo_image_surface_get_stride(s) + 50 * 4;
    EXPECT_EQ(px[3], 255);
    cairo_surface_destroy(s);
}

// A line wider than a small surface is measured whole, so it is drawn whole: its last letter
// is painted where its box ends.
TEST(TextArt, ALongLineIsMeasuredAndDrawnToItsEnd) {
    eng::ArtLibrary art(FIXTURES);
    eng::TextStyle st = style(art);
    st.size = 34;
    eng::TextArt one("m", st), line(std::string(40, 'm'), st);
    EXPECT_GT(line.bounds().width(), 35 * one.bounds().width());
    bool paintedNearTheEnd = false;
    for (double x = line.bounds().right - one.bounds().width(); x < line.bounds().right; x += 1)
        paintedNearTheEnd = paintedNearTheEnd || at(line, x, 0).alpha > 0;
    EXPECT_TRUE(paintedNearTheEnd);
}
