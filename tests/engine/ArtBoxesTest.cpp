// SPDX-License-Identifier: GPL-3.0-or-later
// The box file: art whose bytes it measured loads unparsed with the same boxes, and a damaged,
// stale or missing box file only costs measuring again.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/draw/ArtBoxes.hpp"
#include "engine/draw/ArtLibrary.hpp"
#include "engine/draw/Text.hpp"

namespace fs = std::filesystem;
using eng::ArtLibrary;
using eng::Rect;

namespace {

// Two empty boxes match whatever their edges hold. Otherwise the edges are compared as bytes, not
// with ==, so the last bit counts and 0.0 differs from -0.0.
bool same(const Rect& a, const Rect& b) {
    return a.empty == b.empty && (a.empty || (std::memcmp(&a.left, &b.left, sizeof(double)) == 0 &&
                                              std::memcmp(&a.top, &b.top, sizeof(double)) == 0 &&
                                              std::memcmp(&a.right, &b.right, sizeof(double)) == 0 &&
                                              std::memcmp(&a.bottom, &b.bottom, sizeof(double)) == 0));
}

// Sends one box file through writeBoxFile and readBoxFile, with numbers that a shorter decimal
// form would round, and ids and entries that are easy to lose.
TEST(ArtBoxes, WhatIsWrittenReadsBackBitForBit) {
    eng::BoxFile in;
    auto& e = in["sub/a.svg"];
    e.hash = 0xfedcba9876543210ULL;
    e.measures = {-0.5, 1e-300, 800, 480.125, {}};
    // The id is empty and must still read back as a key. 0.1 + 0.2 is not the double nearest 0.3,
    // so printing fewer than 17 significant digits would change it.
    e.measures.boxes[""] = Rect::of(0.1 + 0.2, -1.0 / 3, 2.0 / 3, 1e17);
    e.measures.boxes["gone"] = Rect{};
    // Both literals round to the smallest positive double, 2^-1074. A reader that takes such a
    // subnormal for an underflow error would lose this box.
    e.measures.boxes["tiny"] = Rect::of(4.9e-324, 0, 5e-324, 0);
    // A drawing without boxes must keep its entry. The reference e is used again further down, so
    // inserting here must not move the entries already in the BoxFile.
    in["b.svg"] = {1, {0, 0, 1, 1, {}}};
    auto out = eng::readBoxFile(eng::writeBoxFile(in)).drawings;
    // Stops the test here if an entry is lost, because looking it up with [] below would create an
    // empty one, and the last check on b.svg would then pass for nothing.
    ASSERT_EQ(out.size(), 2u);
    auto& o = out["sub/a.svg"];
    EXPECT_EQ(o.hash, e.hash);
    EXPECT_EQ(o.measures.vy, 1e-300);
    EXPECT_EQ(o.measures.vh, 480.125);
    ASSERT_EQ(o.measures.boxes.size(), 3u);
    for (auto& [id, r] : e.measures.boxes) EXPECT_TRUE(same(o.measures.boxes[id], r)) << id;
    EXPECT_TRUE(out["b.svg"].measures.boxes.empty());
}

// Puts each damaged entry after a sound one, so that the damage has a neighbour it could spoil.
TEST(ArtBoxes, ADamagedEntryIsDroppedAndTheOthersKept) {
    const std::string good = "svg good.svg 00000000000000aa 0 0 10 10\nbox #x 1 2 3 4\n";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"hash not hex", "svg bad.svg 12zz 0 0 10 10\n"},
        {"no width", "svg bad.svg 1 0 0 0 10\n"},
        {"not a number", "svg bad.svg 1 0 0 nan 10\n"},
        {"too few words", "svg bad.svg 1 0 0 10\n"},
        {"box too short", "svg bad.svg 1 0 0 10 10\nbox #x 1 2 3\n"},
        {"box upside down", "svg bad.svg 1 0 0 10 10\nbox #x 5 2 3 4\n"},
        {"box without #", "svg bad.svg 1 0 0 10 10\nbox x 1 2 3 4\n"},
        {"box twice", "svg bad.svg 1 0 0 10 10\nbox #x 1 2 3 4\nbox #x 1 2 3 4\n"},
        {"empty with numbers", "svg bad.svg 1 0 0 10 10\nbox #x empty 1\n"},
        {"stray bytes", std::string("svg bad.svg 1 0 0 10 10\n\x01\xff\xfe box\n", 32)},
        {"file named twice", "svg good.svg 2 0 0 10 10\n"},
    };
    for (auto& c : cases) {
        // The late box comes after the damage. It has to go with the dropped entry: a reader that
        // forgot which entry it was in would hang it on good.svg.
        auto out = eng::readBoxFile(good + c.text + "box #late 0 0 1 1\n").drawings;
        EXPECT_EQ(out.count("bad.svg"), 0u) << c.what;
        ASSERT_EQ(out.count("good.svg"), 1u) << c.what;
        // In the case of the file named twice the second entry has hash 2, so 0xaa shows that the
        // first one stands.
        EXPECT_EQ(out["good.svg"].hash, 0xaau) << c.what;
        // Only #x may be there; a count of 2 would mean that #late had strayed into this entry.
        EXPECT_EQ(out["good.svg"].measures.boxes.size(), 1u) << c.what;
    }
    EXPECT_TRUE(eng::readBoxFile("box #x 1 2 3 4\n").drawings.empty());  // a box before any file
    EXPECT_TRUE(eng::readBoxFile(std::string(1000, '\0')).drawings.empty());
}

// Compares the whole object, any padding included, so it holds only while TextMetrics has no gaps
// between its fields.
bool same(const eng::TextMetrics& a, const eng::TextMetrics& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Fonts and drawings share one text, and a single read must give both back. Sizes and texts
// together make the key, so the two texts at 15.25 are separate measures.
TEST(ArtBoxes, TextMeasuresReadBackBitForBitBesideTheDrawings) {
    eng::BoxFile svgs;
    svgs["a.svg"] = {7, {0, 0, 10, 10, {}}};
    svgs["a.svg"].measures.boxes["x"] = Rect::of(1, 2, 3, 4);
    eng::FontBoxes in;
    // The lines of the file are split at spaces, so a family name with a space in it has to be
    // written in a form that reads back as one word.
    auto& f = in["Two Words"];
    f.hash = 0x0123456789abcdefULL;
    // No check against the running libraries happens while reading: an engine that is not the
    // present one still comes back as written.
    f.engine = "freetype-9.9.9+cairo-9.9.9";
    f.measures[{64, "Oír el juego"}] = {101.5, 0.703125, -12.5, 100 + 1.0 / 3, 4e-300};
    f.measures[{15.25, ""}] = {};
    // Spaces at the front, a tab, quotes, a carriage return and the % that starts an escape would
    // each upset a line of plain words unless escaped.
    f.measures[{15.25, " 100% \t\"a\"\r"}] = {9, -1, -2, 3, 4};
    in["Other"] = {1, "e", {}};
    std::string text = eng::writeBoxFile(svgs, in);
    auto read = eng::readBoxFile(text);
    auto& out = read.fonts;
    ASSERT_EQ(out.size(), 2u);
    auto& o = out["Two Words"];
    EXPECT_EQ(o.hash, f.hash);
    EXPECT_EQ(o.engine, f.engine);
    ASSERT_EQ(o.measures.size(), 3u);
    for (auto& [key, m] : f.measures) EXPECT_TRUE(same(o.measures[key], m)) << key.second;
    // The drawings read as before, with the fonts after them.
    auto& drawings = read.drawings;
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(drawings["a.svg"].measures.boxes.size(), 1u);
}

TEST(ArtBoxes, ADamagedFontEntryIsDroppedAndTheOthersKept) {
    // A text line has the size, five measures and then the escaped text: here size 10, measures 20
    // 0 -8 19 2, text hola. The last four are a box, so 19 -8 0 2 is upside down, its left edge
    // being past its right.
    const std::string good = "font Good 00000000000000aa e\ntext 10 20 0 -8 19 2 hola\n";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"hash not hex", "font Bad 12zz e\n"},
        {"no engine", "font Bad 1\n"},
        {"text too short", "font Bad 1 e\ntext 10 20 0 -8 19\n"},
        {"not a number", "font Bad 1 e\ntext 10 nan 0 -8 19 2 x\n"},
        {"box upside down", "font Bad 1 e\ntext 10 20 19 -8 0 2 x\n"},
        {"far larger than the text", "font Bad 1 e\ntext 10 20 0 -8 1e9 2 x\n"},
        {"no size", "font Bad 1 e\ntext 0 20 0 -8 19 2 x\n"},
        {"broken escape", "font Bad 1 e\ntext 10 20 0 -8 19 2 a%2\n"},
        {"escape not hex", "font Bad 1 e\ntext 10 20 0 -8 19 2 a%zz\n"},
        {"text twice", "font Bad 1 e\ntext 10 20 0 -8 19 2 x\ntext 10 20 0 -8 19 2 x\n"},
        {"stray bytes", std::string("font Bad 1 e\n\x01\xff\xfe text\n", 18)},
        {"family named twice", "font Good 2 e\n"},
    };
    for (auto& c : cases) {
        // As with the drawings, a sound text line follows the damage and must be dropped with it,
        // leaving Good with hola alone.
        auto out = eng::readBoxFile(good + c.text + "text 10 5 0 -8 4 0 late\n").fonts;
        EXPECT_EQ(out.count("Bad"), 0u) << c.what;
        ASSERT_EQ(out.count("Good"), 1u) << c.what;
        EXPECT_EQ(out["Good"].hash, 0xaau) << c.what;
        EXPECT_EQ(out["Good"].measures.size(), 1u) << c.what;
    }
    EXPECT_TRUE(eng::readBoxFile("text 10 20 0 -8 19 2 x\n").fonts.empty());  // a text before any font
    // A text line where a drawing's boxes are spoils neither.
    auto svgs = eng::readBoxFile("svg a.svg 1 0 0 10 10\nbox #x 1 2 3 4\nfont F 1 e\ntext 10 20 0 -8 19 2 x\n").drawings;
    EXPECT_EQ(svgs["a.svg"].measures.boxes.size(), 1u);
}

// librsvg boxes a straight upright line from the origin; the box is that of what it paints.
TEST(ArtBoxes, AStraightLineIsBoxedWhereItIsPainted) {
    eng::SvgDocument doc(std::string(FIXTURES) + "/shapes.svg");
    Rect line = doc.inkBox("upright");
    // A box stretched to the origin would have its left edge near 0 and fail here; the painted
    // line lies around x = 150.
    EXPECT_NEAR(line.left, 147, 1);
    EXPECT_NEAR(line.right, 153, 1);
    EXPECT_NEAR(line.top, 117, 1);
    EXPECT_NEAR(line.bottom, 183, 1);
    EXPECT_TRUE(same(doc.inkBox("square"), Rect::of(0, 0, 100, 100)));  // truly at the origin: kept
}

// The fixture drawings copied to a folder of the test's own, with a box file made from them.
struct ArtFolder {
    // Named by process id, so test programs running side by side keep apart. Tests in one process
    // share the name, so only one ArtFolder may live at a time.
    fs::path dir;
    ArtFolder() {
        dir = fs::temp_directory_path() / ("vocales-boxes-" + std::to_string(::getpid()));
        // Clears what an earlier run that ended before its destructor may have left under the same
        // process id.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (auto& f : fs::directory_iterator(FIXTURES))
            if (f.path().extension() == ".svg") fs::copy_file(f.path(), dir / f.path().filename());
    }
    ~ArtFolder() { fs::remove_all(dir); }
    // Measures with the box file switched off, so the text comes from the drawings themselves.
    // Elements are preloaded first because boxFile() writes what has been measured; "nothere" is
    // asked for although paint.svg has no such element.
    std::string makeBoxFile() {
        ArtLibrary art(dir.string(), false);
        art.preload({{"shapes.svg", {"square", "ring", "small"}}, {"paint.svg", {"swatch", "nothere"}}});
        std::string text = art.boxFile();
        write(ArtLibrary::BoxFileName, text);
        return text;
    }
    // Replaces the file whole. The stream is a temporary, closed at the end of the statement, so a
    // library made next reads the complete text.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << text;
    }
};

// What an element paints, as bytes, on a small canvas.
std::string pixels(const eng::SvgArt& art) {
    // A new ARGB32 surface starts fully transparent, so whatever is not zero in the result was
    // painted by the art. Anything outside the 64 x 64 canvas is cut off.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t* cr = cairo_create(s);
    art.draw(cr);
    cairo_destroy(cr);
    // Cairo may hold drawing back; it must be flushed before the bytes are read, and they must be
    // copied before the surface is destroyed.
    cairo_surface_flush(s);
    std::string out(reinterpret_cast<const char*>(cairo_image_surface_get_data(s)),
                    size_t(cairo_image_surface_get_stride(s)) * 64);
    cairo_surface_destroy(s);
    return out;
}

TEST(ArtBoxes, MeasuredArtLoadsUnparsedAndDrawsTheSame) {
    ArtFolder f;
    f.makeBoxFile();
    ArtLibrary measured(f.dir.string(), false), cached(f.dir.string());
    auto ids = std::map<std::string, std::vector<std::string>>{{"shapes.svg", {"square", "ring", "small"}}};
    measured.preload(ids);
    cached.preload(ids);
    EXPECT_TRUE(cached.measuredHere().empty());
    // Has to be asked before the loop below, since drawing the pixels needs the document and
    // parses it.
    EXPECT_FALSE(cached.svg("shapes.svg")->parsed());
    for (auto* id : {"square", "ring", "small"}) {
        auto a = measured.art("shapes.svg", id, {0, 0}, true), b = cached.art("shapes.svg", id, {0, 0}, true);
        EXPECT_TRUE(same(a->bounds(), b->bounds())) << id;
        EXPECT_EQ(pixels(*a), pixels(*b)) << id;
    }
    EXPECT_TRUE(cached.svg("shapes.svg")->parsed());
    // An element the box file does not know is looked up in the document itself.
    EXPECT_FALSE(cached.svg("paint.svg")->hasElement("nothere"));
    EXPECT_THROW(cached.art("shapes.svg", "nothere", {0, 0}, false), eng::AssetError);
}

TEST(ArtBoxes, AChangedFileIsMeasuredAgain) {
    ArtFolder f;
    f.makeBoxFile();
    // The square grows; the box file still has the old bytes' hash.
    std::ifstream in(f.dir / "shapes.svg");
    std::string svg((std::istreambuf_iterator<char>(in)), {});
    ArtLibrary before(f.dir.string());
    // Taken before shapes.svg is rewritten, while its bytes still match the hash in the box file.
    Rect old = before.art("shapes.svg", "square", {0, 0}, false)->bounds();
    auto at = svg.find("id=\"square\"");
    ASSERT_NE(at, std::string::npos);
    // Goes in just before the id, so the transform becomes an attribute of the same element.
    svg.insert(at, "transform=\"scale(2)\" ");
    f.write("shapes.svg", svg);
    ArtLibrary after(f.dir.string()), fresh(f.dir.string(), false);
    after.preload({{"shapes.svg", {"square"}}});
    EXPECT_EQ(after.measuredHere(), std::vector<std::string>{"shapes.svg"});
    Rect now = after.art("shapes.svg", "square", {0, 0}, false)->bounds();
    EXPECT_TRUE(same(now, fresh.art("shapes.svg", "square", {0, 0}, false)->bounds()));
    // Without this the test would pass even if the edit had not changed the box at all.
    EXPECT_FALSE(same(now, old));
}

TEST(ArtBoxes, ABrokenBoxFileOrArtGoneAfterLoadingCostsNoCrash) {
    ArtFolder f;
    std::string good = f.makeBoxFile();
    // Bytes that are no text, a file cut off halfway, and an empty file: in each case the ring is
    // still given a box.
    for (const std::string& text : {std::string("\xff\xfe garbage\n"), good.substr(0, good.size() / 2), std::string()}) {
        f.write(ArtLibrary::BoxFileName, text);
        ArtLibrary art(f.dir.string());
        EXPECT_FALSE(art.art("shapes.svg", "ring", {0, 0}, false)->bounds().empty);
    }
    f.write(ArtLibrary::BoxFileName, good);
    ArtLibrary art(f.dir.string());
    // The art must be fetched while the drawing is there, since asking for a missing file throws.
    // Only then is it removed, leaving the box without the document.
    auto ring = art.art("shapes.svg", "ring", {0, 0}, false);
    fs::remove(f.dir / "shapes.svg");
    EXPECT_FALSE(ring->bounds().empty);       // known from the box file
    EXPECT_EQ(pixels(*ring), std::string(64 * 64 * 4, '\0'));  // and nothing to draw
    EXPECT_THROW(art.svg("missing.svg"), eng::AssetError);
}


// A box file whose hash is right but whose numbers were damaged would blank or misplace the
// drawing: measures that cannot be the drawing's are measured again.
TEST(ArtBoxes, BoxesThatCannotBeTheDrawingsAreMeasuredAgain) {
    struct Case {
        const char* what;
        std::string from, to;
    } cases[] = {
        {"a box far off the drawing", "box #square 0 0 100 100", "box #square 5000 5000 5001 5001"},
        {"a box far larger than the drawing", "box #square 0 0 100 100", "box #square -1e9 -1e9 1e9 1e9"},
        {"a viewBox other than the drawing's", " 0 0 200 200\n", " 0 0 2 2\n"},
    };
    ArtFolder f;
    std::string good = f.makeBoxFile();
    ArtLibrary fresh(f.dir.string(), false);
    Rect square = fresh.art("shapes.svg", "square", {0, 0}, false)->bounds();
    for (auto& c : cases) {
        std::string text = good;
        auto at = text.find(c.from);
        // Makes sure the damage really goes in. Only the first match is replaced, so it has to lie
        // in the entry of shapes.svg; the hash stays right, and only the numbers can give the
        // damage away.
        ASSERT_NE(at, std::string::npos) << c.what << "\n" << text;
        f.write(ArtLibrary::BoxFileName, text.replace(at, c.from.size(), c.to));
        ArtLibrary art(f.dir.string());
        art.preload({{"shapes.svg", {"square"}}});
        EXPECT_EQ(art.measuredHere(), std::vector<std::string>{"shapes.svg"}) << c.what;
        EXPECT_TRUE(same(art.art("shapes.svg", "square", {0, 0}, false)->bounds(), square)) << c.what;
    }
}

// Texts the box file measured set exactly as measured; another font file, or another FreeType
// or cairo, and they are measured again.
TEST(ArtBoxes, TextsMeasuredBeforeSetAsMeasuredByTheSameFontOnly) {
    ArtFolder f;
    std::string made;
    std::vector<Rect> bounds;
    // Sets three texts at three sizes, giving the nine measures counted below, and returns their
    // boxes in a fixed order so that two runs compare by index.
    auto set = [&](ArtLibrary& art) {
        std::vector<Rect> out;
        for (double size : {15.0, 64.0, 333.5})
            for (auto* t : {"a", "Oír el juego", "iu"}) {
                eng::TextStyle style;
                style.font = art.font("Andika");
                style.size = size;
                style.stroke = 2;
                out.push_back(eng::TextArt(t, style).bounds());
            }
        return out;
    };
    {
        ArtLibrary art(f.dir.string(), false);
        bounds = set(art);
        EXPECT_EQ(art.textsMeasuredHere().size(), 9u);
        made = art.boxFile();
        f.write(ArtLibrary::BoxFileName, made);
    }
    ArtLibrary cached(f.dir.string());
    auto again = set(cached);
    EXPECT_TRUE(cached.textsMeasuredHere().empty());
    for (size_t i = 0; i < bounds.size(); ++i) EXPECT_TRUE(same(again[i], bounds[i])) << i;
    // Measures that were read, not made, are written out again too, and to the very same text.
    EXPECT_EQ(cached.boxFile(), made);

    // The loop below changes the character after this mark, and a failed find would point it at
    // the wrong place.
    ASSERT_NE(made.find(" freetype-"), std::string::npos) << made;
    for (auto* from : {" freetype-", "font Andika "}) {  // another engine; another font file
        std::string text = made;
        size_t where = text.find(from) + std::string(from).size();
        // Swaps one character for a different digit, 0 becoming 1 and anything else 0, so the line
        // stays well formed and the entry is refused for not matching, not for being damaged.
        text[where] = text[where] == '0' ? '1' : '0';
        f.write(ArtLibrary::BoxFileName, text);
        ArtLibrary art(f.dir.string());
        auto fresh = set(art);
        EXPECT_EQ(art.textsMeasuredHere().size(), 9u) << from;
        // The real font and libraries have not changed, so measuring again must give the first
        // boxes exactly.
        for (size_t i = 0; i < bounds.size(); ++i) EXPECT_TRUE(same(fresh[i], bounds[i])) << i;
    }
}

}  // namespace
