// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing tools of the engine: colour sampling, tint, stroke layers, the stepper and the
// colour picker.
#include <cairo.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Fixture.hpp"
#include "engine/controls/ColourPicker.hpp"
#include "engine/draw/Render.hpp"
#include "engine/draw/Sampling.hpp"
#include "engine/controls/Stepper.hpp"
#include "engine/controls/StrokeLayer.hpp"
#include "tests/Pixels.hpp"

using eng::Action;
using eng::Point;
using eng::test::World;

namespace {

// Swatch at (100, 50) drawn twice its size; a part whose art sits 10 px inside its clip; art
// reaching 20 px left of its origin.
const char* kPaint = R"(symbol Part
  child inner - art=paint.svg#swatch x=10 y=0
end
screen S first=1 last=10
  child big - art=paint.svg#swatch x=100 y=50 scale=2
  child plain - art=paint.svg#swatch x=300 y=50
  child part Part x=300 y=200
  child wide - art=paint.svg#wide origin=120,0 x=500 y=50
end
)";

using Image = vocales::test::Picture;
using vocales::test::channelGap;

// The renderer is made anew for each call, so nothing it cached can carry over from one painting
// to the next. The scale goes on the context before painting, so the caller has to size the image
// to match: a 200 x 120 layer at 2.25 needs 450 x 270.
void paintInto(Image& img, const eng::Node& n, double scale = 1) {
    cairo_t* cr = cairo_create(img.surface());
    cairo_scale(cr, scale, scale);
    eng::Renderer r;
    r.paint(cr, n);
    cairo_destroy(cr);
}

}  // namespace

// Each stage point is turned into the clip's own coordinates, so (240, 60) on big, which stands at
// (100, 50) at scale 2, becomes (140 / 2, 10 / 2) = (70, 5). Clear places on the canvas read as
// white, while a point off the canvas reads as 0, the same text as a black pixel, so only the
// reason given with each row tells those two apart.
TEST(Drawing, SamplingReadsTheClipsOwnArtOnAWhiteCanvasOfItsShownSize) {
    World w(kPaint);
    w.stage->timeline().gotoAndStop(1);
    struct Case {
        const char* clip;
        Point stage;
        const char* colour;
        const char* why;
    } cases[] = {
        {"plain", {305, 55}, "ff0000", "red paint"},
        {"plain", {345, 55}, "0", "a black pixel reads as black"},
        {"plain", {355, 55}, "ff00", "pure green has no leading zeros"},
        {"plain", {365, 55}, "0", "beyond the canvas"},
        {"plain", {299, 55}, "0", "left of the origin"},
        {"plain", {305, 49}, "0", "above the origin"},
        {"big", {110, 60}, "ff0000", "local (5, 5), the art unscaled"},
        {"big", {240, 60}, "ffffff", "local (70, 5): inside the shown size, past the art"},
        {"big", {340, 60}, "0", "local (120, 5): past the shown size"},
        {"part", {305, 205}, "ffffff", "the child starts 10 px in: white canvas"},
        {"part", {315, 205}, "ff0000", "the child's art at its own place"},
        {"part", {365, 205}, "0", "the canvas is the clip's shown width, 60 px + 10 inset"},
        {"wide", {490, 60}, "0", "art left of the origin is cut off"},
        {"wide", {510, 60}, "3a7bd5", "art right of the origin"},
    };
    for (auto& c : cases) EXPECT_EQ(eng::colourText(eng::sampleColour(w.get(c.clip), c.stage)), c.colour) << c.why;
}

TEST(Drawing, SamplingHalfTransparentArtBlendsWithWhiteAndTintIsIgnored) {
    World w(kPaint);
    w.stage->timeline().gotoAndStop(1);
    eng::Node& plain = w.get("plain");
    // Half-transparent blue over white leaves red and green at 127.5, so a gap of 1 accepts
    // rounding to either 0x7f or 0x80.
    uint32_t blend = eng::sampleColour(plain, {305, 75});
    EXPECT_LE(channelGap(blend, 0x8080ff), 1) << eng::colourText(blend);
    plain.tint = 0x123456;
    EXPECT_EQ(eng::colourText(eng::sampleColour(plain, {305, 55})), "ff0000");
    // the part's child keeps its own tint in the render; only the sampled clip's is left out
    eng::Node& part = w.get("part");
    part.tint = 0x00ff00;
    EXPECT_EQ(eng::colourText(eng::sampleColour(part, {315, 205})), "ff0000");
    // A tint on a child does count when its parent is sampled: the red paint now reads as
    // 0x0000ff, which prints as "ff".
    w.get("inner").tint = 0x0000ff;
    EXPECT_EQ(eng::colourText(eng::sampleColour(part, {315, 205})), "ff");
}

TEST(Drawing, SamplingColourTextHasNoLeadingZeros) {
    struct Case {
        uint32_t rgb;
        const char* text;
    } cases[] = {{0, "0"}, {0x00ff00, "ff00"}, {0xff701d, "ff701d"}, {1, "1"}, {0xffffff, "ffffff"}};
    // Each pair is checked both ways, so the short text without leading zeros has to read back as
    // the same number.
    for (auto& c : cases) {
        EXPECT_EQ(eng::colourText(c.rgb), c.text);
        EXPECT_EQ(eng::colourValue(c.text), c.rgb);
    }
    // Text that is no hex number gives 0, which a caller can't tell from black.
    EXPECT_EQ(eng::colourValue("not hex"), 0u);
}

TEST(Drawing, TintMakesAFlatSilhouetteThatKeepsOpacityAndChildren) {
    World w(kPaint);
    w.stage->timeline().gotoAndStop(1);
    eng::Node& part = w.get("part");
    // With the part at the origin, image pixels are its own coordinates. Its child starts 10 px
    // in, so (15, 5) is the swatch's (5, 5), (55, 5) is its (45, 5) on the black stripe, and (5,
    // 5) lies before any paint.
    part.x = 0;
    part.y = 0;
    part.tint = 0x112233;
    part.tint = 0x3a7bd5;  // a new tint replaces the last
    Image img(80, 50);
    paintInto(img, part);
    EXPECT_EQ(img.at(15, 5), 0xff3a7bd5u) << "red paint of the child takes the tint";
    EXPECT_EQ(img.at(55, 5), 0xff3a7bd5u) << "so does the black stripe";
    EXPECT_EQ(img.alpha(5, 5), 0u) << "unpainted stays clear";
    EXPECT_NEAR(double(img.alpha(15, 30)), 128, 2) << "half-transparent art keeps its opacity";
    // Taking the tint off has to bring the art's own colours back, so a tint must not alter the
    // drawing itself.
    part.tint.reset();
    Image plain(80, 50);
    paintInto(plain, part);
    EXPECT_EQ(plain.at(15, 5), 0xffff0000u);
}

TEST(Drawing, StrokeLayerAPressWithoutAMoveLeavesNoMark) {
    eng::StrokeLayer layer("shapes", eng::Rect::of(0, 0, 800, 480));
    layer.penTo({50, 50});
    // A second penTo lifts the pen to a new start and does not join the two points; only lineTo
    // adds a segment.
    layer.penTo({60, 60});
    EXPECT_TRUE(layer.segments().empty());
    EXPECT_TRUE(layer.drawing->bounds().empty);
    Image img(100, 100);
    paintInto(img, layer);
    EXPECT_EQ(img.alpha(50, 50), 0u);
}

TEST(Drawing, StrokeLayerEachSegmentKeepsThePenItWasDrawnWith) {
    // The pen is copied into a segment when lineTo adds it, so a later setPen must not reach back
    // to the red line.
    eng::StrokeLayer layer("shapes", eng::Rect::of(0, 0, 800, 480));
    layer.setPen({4, 0xff0000});
    layer.penTo({10, 20});
    layer.lineTo({90, 20});
    layer.setPen({20, 0x0000ff});  // only later segments are thicker and blue
    layer.penTo({10, 60});
    layer.lineTo({90, 60});
    ASSERT_EQ(layer.segments().size(), 2u);
    EXPECT_EQ(layer.segments()[0].pen.thickness, 4);
    EXPECT_EQ(layer.segments()[1].pen.rgb, 0x0000ffu);
    Image img(100, 100);
    paintInto(img, layer);
    EXPECT_EQ(img.at(50, 20), 0xffff0000u);
    EXPECT_EQ(img.alpha(50, 26), 0u) << "the thin line stays thin";
    // The blue line covers y from 50 to 70, and its round end carries it from x = 90 on to 100,
    // which is why both (50, 68) and (95, 60) are solid.
    EXPECT_EQ(img.at(50, 68), 0xff0000ffu);
    EXPECT_EQ(img.at(95, 60), 0xff0000ffu) << "round end reaches half the thickness past the point";
    // Clearing has to empty the picture as well as the list of segments, so the layer is painted
    // once more.
    layer.clear();
    EXPECT_TRUE(layer.segments().empty());
    Image after(100, 100);
    paintInto(after, layer);
    EXPECT_EQ(after.alpha(50, 60), 0u);
}

TEST(Drawing, StrokeLayerTheKeptPictureMatchesTheStrokesAtEveryScale) {
    // Drawn in two goes (the picture keeps the first and adds the rest) against a fresh vector
    // drawing of the same strokes.
    auto strokes = [](eng::StrokeLayer& l, size_t from, size_t to) {
        // The strokes depend on i alone, which makes every run the same. Thickness goes from 3 to
        // 11, x from 20 to 179 and y from 15 to 104, so even the thickest line stays inside the
        // 200 x 120 layer. The mask drops what overflows 24 bits: i = 15 gives 0x1020300, kept as
        // 0x020300.
        for (size_t i = from; i < to; ++i) {
            l.setPen({double(3 + i % 9), uint32_t(0x102030 * (i + 1)) & 0xffffff});
            l.lineTo({double(20 + (i * 37) % 160), double(15 + (i * 53) % 90)});
        }
    };
    for (double scale : {1.0, 2.25}) {
        eng::StrokeLayer kept("kept", eng::Rect::of(0, 0, 200, 120));
        kept.penTo({10, 10});
        strokes(kept, 0, 30);
        int w = int(200 * scale), h = int(120 * scale);
        Image first(w, h);
        // This image is not compared with anything. Painting it makes the layer draw its first
        // thirty strokes before the others exist; without it all sixty would be drawn in one go
        // and adding to a kept picture would go untested.
        paintInto(first, kept, scale);
        // The pen was not lifted, so stroke 30 starts where stroke 29 ended.
        strokes(kept, 30, 60);
        Image img(w, h);
        paintInto(img, kept, scale);

        Image vec(w, h);
        cairo_t* cr = cairo_create(vec.surface());
        cairo_scale(cr, scale, scale);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The strokes overlap, so they are drawn one by one in the order they were made; another
        // order would leave a different colour on top.
        for (auto& s : kept.segments()) {
            uint32_t c = s.pen.rgb;
            cairo_set_source_rgb(cr, (c >> 16) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
            cairo_set_line_width(cr, s.pen.thickness);
            cairo_move_to(cr, s.from.x, s.from.y);
            cairo_line_to(cr, s.to.x, s.to.y);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        int off = 0;
        // A channel may differ by up to 2, which leaves room for rounding where soft edges
        // overlap. Counting the pixels that are further off makes a failure show how far the
        // damage spreads.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (channelGap(img.at(x, y), vec.at(x, y)) > 2) ++off;
        EXPECT_EQ(off, 0) << "scale " << scale;
    }
}

TEST(Drawing, StrokeLayerALineOffTheCanvasIsKeptButNotPainted) {
    eng::StrokeLayer layer("shapes", eng::Rect::of(0, 0, 100, 100));
    layer.penTo({50, 50});
    layer.lineTo({-500, 50});
    layer.lineTo({-500, 4000});
    EXPECT_EQ(layer.segments().size(), 2u);
    // The bounds take in the whole line out to x = -500, not just the part inside the canvas.
    EXPECT_LT(layer.drawing->bounds().left, -490);
    Image img(100, 100);
    paintInto(img, layer);
    // The first line leaves the canvas at the left edge, and its part from x = 50 down to 0 must
    // still be painted.
    EXPECT_GT(img.alpha(10, 50), 0u);
}

namespace {
std::shared_ptr<const eng::Font> sans(World& w) { return w.art.font("Liberation Sans"); }
const char* kHosts = R"(symbol Host
end
screen S first=1 last=10
  child ns Host x=200 y=400
  child cp Host x=600 y=440
end
)";
}  // namespace

TEST(Drawing, StepperArrowsStepWithinTheRangeAndRaiseOneChangeEach) {
    World w(kHosts);
    w.stage->timeline().gotoAndStop(1);
    eng::StepperStyle st;
    st.font = sans(w);
    // The four numbers act as lowest value, highest value, step and starting value: 2 to 40 by 2,
    // from 12.
    auto s = eng::Stepper::attach(w.get("ns"), {2, 40, 2, 12}, st);
    int changes = 0;
    EXPECT_TRUE(s->onChange("c", [&] { ++changes; }));
    // A second handler under the same name is refused and the first one stays. Had it been taken,
    // the count after one press would not be 1.
    EXPECT_FALSE(s->onChange("c", [&] { changes += 100; }));
    eng::Node& up = *w.get("ns").child("up");
    eng::Node& down = *w.get("ns").child("down");
    eng::Node& number = *w.get("ns").child("number");
    EXPECT_GE(eng::stageBox(up).width(), 64);
    EXPECT_GE(eng::stageBox(down).height(), 64);
    EXPECT_EQ(*number.text, "12");
    Point at = *eng::paintedPoint(up);
    w.stage->press(at);
    w.stage->release(at);
    EXPECT_EQ(s->value(), 14);
    EXPECT_EQ(*number.text, "14");
    EXPECT_EQ(changes, 1);
    // From 14 to 40 takes 13 steps, which with the press makes 14 changes; the other 17 calls find
    // the value at its top and raise nothing.
    for (int i = 0; i < 30; ++i) s->up();
    EXPECT_EQ(s->value(), 40);
    EXPECT_EQ(changes, 14) << "no change event at the top of the range";
    // Nineteen steps lead from 40 down to 2, and the remaining eleven calls have to leave it
    // there.
    for (int i = 0; i < 30; ++i) s->down();
    EXPECT_EQ(s->value(), 2);
    // Only the font was set in the style, so this grey and this size have to come from the
    // stepper's side.
    auto style = dynamic_cast<const eng::TextArt*>(number.drawing.get())->style();
    EXPECT_EQ(style.rgb, 0x808080u);
    EXPECT_EQ(style.size, 60);
}

TEST(Drawing, ColourPickerAChosenSwatchBecomesTheColourAndClosesThePalette) {
    World w(kHosts);
    w.stage->timeline().gotoAndStop(1);
    eng::PaletteStyle ps;
    ps.font = sans(w);
    ps.area = eng::Rect::of(0, 0, 800, 480);
    auto p = eng::ColourPicker::attach(w.get("cp"), 0xff701d, ps);
    int changes = 0;
    p->onChange("c", [&] { ++changes; });
    eng::Node& button = *w.get("cp").child("button");
    EXPECT_GE(eng::stageBox(button).width(), 64);
    Point b = *eng::paintedPoint(button);
    w.stage->press(b);
    w.stage->release(b);
    ASSERT_TRUE(p->isOpen());
    eng::Node& sw = w.get("swatch34");
    eng::Rect box = eng::stageBox(sw);
    EXPECT_DOUBLE_EQ(box.width(), 18);
    EXPECT_DOUBLE_EQ(box.height(), 20);
    // Swatches are 18 wide with 2 between them, so neighbours in a row start 20 apart.
    EXPECT_DOUBLE_EQ(eng::stageBox(w.get("swatch35")).left - box.right, 2);
    eng::Rect panel = eng::stageBox(w.get("panel"));
    // The picker stands near the bottom of the stage, at y = 440, and its panel still has to fit
    // inside the given area.
    EXPECT_GE(panel.top, 0);
    EXPECT_LE(panel.right, 800);
    EXPECT_DOUBLE_EQ(eng::stageBox(w.get("swatch1")).left - panel.left, 3 + 0.75) << "3 px margin inside the outline";
    Point at = box.centre();
    w.stage->press(at);
    w.stage->release(at);
    EXPECT_FALSE(p->isOpen());
    // Swatch names count from 1 and the palette from 0, so swatch34 is entry 33.
    EXPECT_EQ(p->colour(), p->palette()[33]);
    // Opening the palette raises no change; only the choice does.
    EXPECT_EQ(changes, 1);
    // open again and lift the finger on the veil: closed, nothing chosen
    w.stage->press(b);
    w.stage->release(b);
    ASSERT_TRUE(p->isOpen());
    w.stage->press({20, 20});
    w.stage->release({20, 20});
    EXPECT_FALSE(p->isOpen());
    EXPECT_EQ(changes, 1);
}
