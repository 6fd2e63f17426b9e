// SPDX-License-Identifier: GPL-3.0-or-later
// One damaged file at a time in a copy of the assets, through the sanitized game: a damaged
// layout, drawing or font stops it at start with one line naming the file (no undefined
// behaviour, no leak, no runaway memory, no hang), and what can be read another way is.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Process.hpp"

namespace fs = std::filesystem;

namespace {

// Damages copies of the real assets and watches how the game, run as a separate process, takes it.
// Each case gets its own Work from freshAssets, makes its change there or in the Spawn, and goes
// through run, which plays the same short script every time. The first test expects exit status 1,
// nothing on stdout and one line on stderr; the second expects a normal run that reaches the main
// menu. The change has to be complete before run, as the game reads the files while it runs.
struct Work {
    fs::path dir, assets;
};

// A copy of the assets (art only; no sounds are needed headless), three folders down so that
// ../../../ from the art folder lands in the work folder.
Work freshAssets() {
    Work w;
    w.dir = vocales::test::freshDir("damaged");
    w.assets = w.dir / "x" / "y" / "assets";
    fs::create_directories(w.assets / "Sonidos");
    fs::copy(fs::path(ASSETS) / "art", w.assets / "art", fs::copy_options::recursive);
    return w;
}

// The stream is a temporary, so the file is flushed and closed when the statement ends, before the
// game can open it. Binary mode keeps the line ends as given, which the CRLF case needs.
void write(const fs::path& f, const std::string& text) { std::ofstream(f, std::ios::binary | std::ios::trunc) << text; }

// A file that cannot be opened gives an empty string; replaceIn then fails on its search.
std::string read(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Changes the first match only. The check fails the test when a layout no longer holds the text,
// since an undamaged file would prove nothing. ASSERT_NE returns from this helper alone, and the
// caller goes on.
void replaceIn(const fs::path& f, const std::string& from, const std::string& to) {
    std::string s = read(f);
    auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    write(f, s.replace(at, from.size(), to));
}

// Symbols that nest two children deep `levels` times: 2^levels nodes for one instance.
std::string bombs(int levels) {
    // With levels = 2, Bomb0 holds two Bomb1 and each of those two Bomb2, four at the bottom. With
    // 30 the text has 31 short symbols, yet one Bomb0 would unfold to 2^30 at the bottom, over a
    // thousand million.
    std::string s;
    for (int i = 0; i < levels; ++i)
        s += "symbol Bomb" + std::to_string(i) + "\n  child l Bomb" + std::to_string(i + 1) + "\n  child r Bomb" +
             std::to_string(i + 1) + "\nend\n";
    // The last symbol holds a shipped drawing, so the chain is complete and its size is what is
    // wrong with it.
    return s + "symbol Bomb" + std::to_string(levels) + "\n  art ui/styletile-1.svg\nend\n";
}

// An entity of `size` bytes, referenced `refs` times; `nested` makes the classic nine levels of ten.
std::string entitySvg(size_t size, int refs, bool nested) {
    std::string s = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n";
    std::string use;
    // Each level repeats the one below ten times, so the 3 bytes of lol0 become 3 * 10^9 in lol9,
    // from a file of about a kilobyte. size and refs are not used here.
    if (nested) {
        s += "<!ENTITY lol0 \"lol\">\n";
        for (int i = 1; i <= 9; ++i) {
            s += "<!ENTITY lol" + std::to_string(i) + " \"";
            for (int j = 0; j < 10; ++j) s += "&lol" + std::to_string(i - 1) + ";";
            s += "\">\n";
        }
        use = "&lol9;";
    } else {
        // 50000 bytes referenced 3000 times make 150 million, far past 16 MiB, though the file
        // itself is about 65 KB and nothing is nested.
        s += "<!ENTITY big \"" + std::string(size, 'a') + "\">\n";
        for (int i = 0; i < refs; ++i) use += "&big;";
    }
    // The references sit in desc, which is not drawn, so the element s is an ordinary drawing
    // apart from them.
    return s + "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><g id=\"s\"><rect width=\"5\" height=\"5\"/>"
               "<desc>" + use + "</desc></g></svg>\n";
}

// A fontconfig setup with only the fonts the layouts name, so Liberation Sans is missing.
void withoutLiberationSans(const Work& w, vocales::test::Spawn& s) {
    fs::create_directories(w.dir / "fonts");
    FcInit();
    // Asks the test process's own fontconfig where the two fonts are and copies their files. Both
    // should be installed: for a missing family FcFontMatch returns the nearest font, not an
    // error.
    for (const char* family : {"Andika", "Ecolier_court"}) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
        // FcFontMatch expects a pattern that has been through both substitutions.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(nullptr, pat, &res);
        FcChar8* file = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            fs::copy_file(reinterpret_cast<char*>(file), w.dir / "fonts" / fs::path(reinterpret_cast<char*>(file)).filename());
        // file points into match, so the copy has to be made before the pattern is destroyed.
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pat);
    }
    // Lists one font folder and includes no system one, so what was not copied cannot be found.
    // The cache stays in the work folder too.
    write(w.dir / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + (w.dir / "fonts").string() +
                                    "</dir><cachedir>" + (w.dir / "fc-cache").string() + "</cachedir></fontconfig>\n");
    // Set for the game alone; the test process keeps its own fontconfig setup.
    s.env["FONTCONFIG_FILE"] = (w.dir / "fonts.conf").string();
}

// The sanitized game on `w`'s assets, cut off if it hangs.
vocales::test::Exit run(const Work& w, vocales::test::Spawn s) {
    // timeout sends KILL after 120 seconds, so a hang ends with a status that is neither the 0 nor
    // the 1 the tests expect.
    s.args = {"-s", "KILL", "120", VOCALES_EXE, "--headless", "--assets", w.assets.string(), "--data-dir", (w.dir / "data").string()};
    // Without --script the game takes its script from this input. The tap on the style tile leads
    // to the main menu, which the second test looks for.
    s.input = "tick 25\ntap moldeMayusculaBT\ntick 5\n";
    return vocales::test::spawn("/usr/bin/timeout", s);
}

const char* kDamaged = "art/zz-damaged.layout";  // read with the others, in name order

}  // namespace

TEST(DamagedAssets, ADamagedLayoutDrawingOrFontStopsTheStartWithOneLineNamingIt) {
    using Setup = std::function<void(const Work&, vocales::test::Spawn&)>;
    // Captures text by value, because the returned setup runs later, when the argument is gone.
    auto layout = [](std::string text) {
        return [text](const Work& w, vocales::test::Spawn&) { write(w.assets / kDamaged, text); };
    };
    auto svg = [](std::function<void(const fs::path&)> make) {
        return [make](const Work& w, vocales::test::Spawn&) {
            write(w.assets / kDamaged, "symbol Damaged\n  art zz.svg#s\nend\n");
            make(w.assets / "art" / "zz.svg");
        };
    };
    // Has to match the layout's text exactly, or replaceIn fails. What a case adds after it stays
    // on the same line or becomes the next child.
    const std::string tileLine = "child moldeMayusculaBT StyleTileMoldeMayuscula x=305 y=240";
    struct Case {
        const char* what;
        Setup setup;
        std::string says;  // after "vocales: "; @ stands for the assets folder
    } cases[] = {
        {"a frame of nan", layout("symbol D\n  child c - text=a font=Andika frame=nan\nend\n"),
         "@/art/zz-damaged.layout:2: not a number: nan"},
        {"a frame count of 1e308", layout("symbol D frames=1e308\nend\n"),
         "@/art/zz-damaged.layout:1: number out of range: 1e308 (1 to 100000)"},
        {"a first frame of nan", layout("screen D first=nan last=3\nend\n"), "@/art/zz-damaged.layout:1: not a number: nan"},
        {"a key frame past any count", layout("symbol D\n  child c - text=a font=Andika\n  key c 1e10 x=1\nend\n"),
         "@/art/zz-damaged.layout:3: number out of range: 1e10 (1 to 100000)"},
        {"x=inf", layout("symbol D\n  child c - text=a font=Andika x=inf\nend\n"),
         "@/art/zz-damaged.layout:2: number out of range: inf (-100000 to 100000)"},
        {"scale=1e308", layout("symbol D\n  child c - text=a font=Andika scale=1e308\nend\n"),
         "@/art/zz-damaged.layout:2: number out of range: 1e308 (-100 to 100)"},
        // a name the code of a screen uses, gone from the layout of that screen
        {"the menu without its match-drawing button",
         [](const Work& w, vocales::test::Spawn&) {
             // The layout stays readable and only a name changes, so the failure comes from the
             // screen looking it up. The space after UneBT keeps the search from stopping at a
             // longer name that begins the same.
             replaceIn(w.assets / "art/screens/menu.layout", "child UneBT ", "child UneBTX ");
         },
         "@/art/screens/menu.layout: the MainMenu screen has no \"UneBT\""},
        {"the balloons without the popped vowel's field",
         [](const Work& w, vocales::test::Spawn&) {
             replaceIn(w.assets / "art/screens/balloons.layout", "child TocoVocal - ", "child TocoVocalX - ");
         },
         "@/art/screens/balloons.layout: the Balloons screen has no \"TocoVocal\""},
        {"the grown-ups' gate without its veil",
         [](const Work& w, vocales::test::Spawn&) {
             replaceIn(w.assets / "art/symbols/gate.layout", "child PuertaVelo ", "child PuertaVeloX ");
         },
         "@/art/symbols/gate.layout: the grown-ups' gate has no \"PuertaVelo\""},
        {"scale=1e6 on a style tile",
         [&](const Work& w, vocales::test::Spawn&) {
             replaceIn(w.assets / "art/screens/styleselect.layout", tileLine, tileLine + " scale=1e6");
         },
         "@/art/screens/styleselect.layout:23: number out of range: 1e6 (-100 to 100)"},
        {"a text of size 1e5", layout("symbol D\n  child c - text=a font=Andika size=1e5\nend\n"),
         "@/art/zz-damaged.layout:2: number out of range: 1e5 (1 to 4000)"},
        {"an outline of 1e308", layout("symbol D\n  child c - text=a font=Andika outline=1e308\nend\n"),
         "@/art/zz-damaged.layout:2: number out of range: 1e308 (0 to 500)"},
        {"a stroke of 1e308", layout("symbol D\n  text a font=Andika stroke=1e308\nend\n"),
         "@/art/zz-damaged.layout:2: number out of range: 1e308 (0 to 500)"},
        {"an instance of 2^30 nodes",
         [&](const Work& w, vocales::test::Spawn&) {
             // The symbols alone create no instance; the next line puts one Bomb0 on a screen. The
             // expected text stops after the file name, so the line number and the reason are left
             // open.
             write(w.assets / kDamaged, bombs(30));
             replaceIn(w.assets / "art/screens/styleselect.layout", tileLine, tileLine + "\n  child bomba Bomb0");
         },
         "@/art/zz-damaged.layout:"},
        {"art outside the art folder",
         [](const Work& w, vocales::test::Spawn&) {
             // From art, three steps up pass assets and y and end in x, where this file is. It
             // exists and is well formed, so the refusal is about its place.
             write(w.dir / "x" / "outside.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 9 9\"><rect id=\"s\" width=\"9\" height=\"9\"/></svg>");
             write(w.assets / kDamaged, "symbol D\n  art ../../../outside.svg#s\nend\n");
         },
         "@/art/zz-damaged.layout:2: art file outside the art folder: ../../../outside.svg"},
        {"an entity referenced many times", svg([](const fs::path& f) { write(f, entitySvg(50000, 3000, false)); }),
         "@/art/zz-damaged.layout:2: art file broken: @/art/zz.svg (its entities expand past 16 MiB)"},
        {"nested entities (billion laughs)", svg([](const fs::path& f) { write(f, entitySvg(0, 0, true)); }),
         "@/art/zz-damaged.layout:2: art file broken: @/art/zz.svg (its entities expand past 16 MiB)"},
        {"too many elements",
         svg([](const fs::path& f) {
             // 150000 elements pass the limit of 100000, but at 4 bytes each they make 600000
             // bytes, so the 8 MiB limit on the file is not what stops it.
             std::string g;
             for (int i = 0; i < 150000; ++i) g += "<g/>";
             write(f, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 9 9\"><g id=\"s\">" + g + "</g></svg>");
         }),
         "@/art/zz-damaged.layout:2: art file broken: @/art/zz.svg (more than 100000 elements)"},
        {"a drawing that is a FIFO", svg([](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }),
         "@/art/zz-damaged.layout:2: art file broken: @/art/zz.svg (not a regular file)"},
        {"a drawing linked to /dev/zero", svg([](const fs::path& f) { fs::create_symlink("/dev/zero", f); }),
         "@/art/zz-damaged.layout:2: art file broken: @/art/zz.svg (not a regular file)"},
        {"a shipped drawing larger than any drawing",
         [](const Work& w, vocales::test::Spawn&) { fs::resize_file(w.assets / "art/ui/styletile-1.svg", size_t(9) << 20); },
         "@/art/screens/styleselect.layout:3: art file broken: @/art/ui/styletile-1.svg (larger than 8 MiB)"},
        {"Liberation Sans missing", withoutLiberationSans, "font \"Liberation Sans\" is not installed"},
    };
    for (auto& c : cases) {
        Work w = freshAssets();
        // The arguments are left empty because run fills them; a setup may add variables, as
        // withoutLiberationSans does.
        vocales::test::Spawn s{{}, vocales::test::sanitizerEnv()};
        c.setup(w, s);
        auto r = run(w, s);
        std::string says = c.says;
        // Some messages hold @ twice, for the layout and for the drawing. The search starts over
        // after each replacement, so the assets path must not contain @ itself, or this would not
        // end.
        for (size_t at; (at = says.find('@')) != std::string::npos;) says.replace(at, 1, w.assets.string());
        EXPECT_EQ(r.status, 1) << c.what << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(r.err.rfind("vocales: " + says, 0), 0u) << c.what << ": " << r.err;
        // A sanitizer report runs over many lines, so a single line also shows that none was
        // printed.
        EXPECT_EQ(vocales::test::lineCount(r.err), 1u) << c.what << ": " << r.err;
        fs::remove_all(w.dir);
    }
}

TEST(DamagedAssets, WhatCanStillBeReadPlaysAsIfNothingWereWrong) {
    struct Case {
        const char* what;
        std::function<void(const Work&)> setup;
    } cases[] = {
        {"layouts saved on Windows (CRLF)",
         [](const Work& w) {
             for (const char* f : {"art/screens/styleselect.layout", "art/screens/menu.layout", "art/symbols/buttons.layout"}) {
                 std::string s = read(w.assets / f), crlf;
                 for (char ch : s) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
                 write(w.assets / f, crlf);
             }
         }},
        {"a style tile at the largest scale, with the largest letter",
         [](const Work& w) {
             const std::string tile = "child moldeMayusculaBT StyleTileMoldeMayuscula x=305 y=240";
             // 100 and 4000 are the upper ends of the ranges in the messages above, -100 to 100
             // and 1 to 4000, so both must be accepted.
             replaceIn(w.assets / "art/screens/styleselect.layout", tile, tile + " scale=100");
             replaceIn(w.assets / "art/screens/styleselect.layout", "text=A font=Andika size=130", "text=A font=Andika size=4000");
         }},
        {"the ink-box file a FIFO",
         [](const Work& w) {
             // mkfifo fails on a name that exists, so the file goes first. Nobody writes to the
             // FIFO: a plain blocking open for reading would wait until timeout ends the run.
             fs::remove(w.assets / "art/ink-boxes");
             ASSERT_EQ(::mkfifo((w.assets / "art/ink-boxes").c_str(), 0644), 0);
         }},
        {"the ink-box file linked to /dev/zero",
         [](const Work& w) {
             // /dev/zero has no end, so an attempt to read it whole would not finish.
             fs::remove(w.assets / "art/ink-boxes");
             fs::create_symlink("/dev/zero", w.assets / "art/ink-boxes");
         }},
    };
    for (auto& c : cases) {
        Work w = freshAssets();
        c.setup(w);
        auto r = run(w, {{}, vocales::test::sanitizerEnv()});
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        // The game has to manage without a message, so even a warning about the ink-box file would
        // fail here.
        EXPECT_EQ(r.err, "") << c.what;
        // Shows that the script was really played: the trace on stdout records the move to the
        // main menu after the tap.
        EXPECT_NE(r.out.find(" goto MainMenu "), std::string::npos) << c.what << "\n" << r.out;
        fs::remove_all(w.dir);
    }
}
