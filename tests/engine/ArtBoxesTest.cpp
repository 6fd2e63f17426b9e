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

namespace fs = std::filesystem;
using eng::ArtLibrary;
using eng::Rect;

namespace {

bool same(const Rect& a, const Rect& b) {
    return a.empty == b.empty && (a.empty || (std::memcmp(&a.left, &b.left, sizeof(double)) == 0 &&
                                              std::memcmp(&a.top, &b.top, sizeof(double)) == 0 &&
                                              std::memcmp(&a.right, &b.right, sizeof(double)) == 0 &&
                                              std::memcmp(&a.bottom, &b.bottom, sizeof(double)) == 0));
}

TEST(ArtBoxes, WhatIsWrittenReadsBackBitForBit) {
    eng::BoxFile in;
    auto& e = in["sub/a.svg"];
    e.hash = 0xfedcba9876543210ULL;
    e.measures = {-0.5, 1e-300, 800, 480.125, {}};
    e.measures.boxes[""] = Rect::of(0.1 + 0.2, -1.0 / 3, 2.0 / 3, 1e17);
    e.measures.boxes["gone"] = Rect{};
    e.measures.boxes["tiny"] = Rect::of(4.9e-324, 0, 5e-324, 0);
    in["b.svg"] = {1, {0, 0, 1, 1, {}}};
    auto out = eng::parseBoxFile(eng::writeBoxFile(in));
    ASSERT_EQ(out.size(), 2u);
    auto& o = out["sub/a.svg"];
    EXPECT_EQ(o.hash, e.hash);
    EXPECT_EQ(o.measures.vy, 1e-300);
    EXPECT_EQ(o.measures.vh, 480.125);
    ASSERT_EQ(o.measures.boxes.size(), 3u);
    for (auto& [id, r] : e.measures.boxes) EXPECT_TRUE(same(o.measures.boxes[id], r)) << id;
    EXPECT_TRUE(out["b.svg"].measures.boxes.empty());
}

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
        auto out = eng::parseBoxFile(good + c.text + "box #late 0 0 1 1\n");
        EXPECT_EQ(out.count("bad.svg"), 0u) << c.what;
        ASSERT_EQ(out.count("good.svg"), 1u) << c.what;
        EXPECT_EQ(out["good.svg"].hash, 0xaau) << c.what;
        EXPECT_EQ(out["good.svg"].measures.boxes.size(), 1u) << c.what;
    }
    EXPECT_TRUE(eng::parseBoxFile("box #x 1 2 3 4\n").empty());  // a box before any file
    EXPECT_TRUE(eng::parseBoxFile(std::string(1000, '\0')).empty());
}

// librsvg boxes a straight upright line from the origin; the box is that of what it paints.
TEST(ArtBoxes, AStraightLineIsBoxedWhereItIsPainted) {
    eng::SvgDocument doc(std::string(FIXTURES) + "/shapes.svg");
    Rect line = doc.inkBox("upright");
    EXPECT_NEAR(line.left, 147, 1);
    EXPECT_NEAR(line.right, 153, 1);
    EXPECT_NEAR(line.top, 117, 1);
    EXPECT_NEAR(line.bottom, 183, 1);
    EXPECT_TRUE(same(doc.inkBox("square"), Rect::of(0, 0, 100, 100)));  // truly at the origin: kept
}

// The fixture drawings copied to a folder of the test's own, with a box file made from them.
struct ArtFolder {
    fs::path dir;
    ArtFolder() {
        dir = fs::temp_directory_path() / ("vocales-boxes-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (auto& f : fs::directory_iterator(FIXTURES))
            if (f.path().extension() == ".svg") fs::copy_file(f.path(), dir / f.path().filename());
    }
    ~ArtFolder() { fs::remove_all(dir); }
    std::string makeBoxFile() {
        ArtLibrary art(dir.string(), false);
        art.preload({{"shapes.svg", {"square", "ring", "small"}}, {"paint.svg", {"swatch", "nothere"}}});
        std::string text = art.boxFile();
        write(ArtLibrary::BoxFileName, text);
        return text;
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << text;
    }
};

// What an element paints, as bytes, on a small canvas.
std::string pixels(const eng::SvgArt& art) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t* cr = cairo_create(s);
    art.draw(cr);
    cairo_destroy(cr);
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
    Rect old = before.art("shapes.svg", "square", {0, 0}, false)->bounds();
    auto at = svg.find("id=\"square\"");
    ASSERT_NE(at, std::string::npos);
    svg.insert(at, "transform=\"scale(2)\" ");
    f.write("shapes.svg", svg);
    ArtLibrary after(f.dir.string()), fresh(f.dir.string(), false);
    after.preload({{"shapes.svg", {"square"}}});
    EXPECT_EQ(after.measuredHere(), std::vector<std::string>{"shapes.svg"});
    Rect now = after.art("shapes.svg", "square", {0, 0}, false)->bounds();
    EXPECT_TRUE(same(now, fresh.art("shapes.svg", "square", {0, 0}, false)->bounds()));
    EXPECT_FALSE(same(now, old));
}

TEST(ArtBoxes, ABrokenBoxFileOrArtGoneAfterLoadingCostsNoCrash) {
    ArtFolder f;
    std::string good = f.makeBoxFile();
    for (const std::string& text : {std::string("\xff\xfe garbage\n"), good.substr(0, good.size() / 2), std::string()}) {
        f.write(ArtLibrary::BoxFileName, text);
        ArtLibrary art(f.dir.string());
        EXPECT_FALSE(art.art("shapes.svg", "ring", {0, 0}, false)->bounds().empty);
    }
    f.write(ArtLibrary::BoxFileName, good);
    ArtLibrary art(f.dir.string());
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
        ASSERT_NE(at, std::string::npos) << c.what << "\n" << text;
        f.write(ArtLibrary::BoxFileName, text.replace(at, c.from.size(), c.to));
        ArtLibrary art(f.dir.string());
        art.preload({{"shapes.svg", {"square"}}});
        EXPECT_EQ(art.measuredHere(), std::vector<std::string>{"shapes.svg"}) << c.what;
        EXPECT_TRUE(same(art.art("shapes.svg", "square", {0, 0}, false)->bounds(), square)) << c.what;
    }
}

}  // namespace
