// SPDX-License-Identifier: GPL-3.0-or-later
// The colouring book through the driver: pages, paints and the fill step.
#include <string>
#include <vector>

#include "Harness.hpp"
#include "app/Game.hpp"
#include "engine/draw/Render.hpp"
#include "engine/draw/Sampling.hpp"

using vocales::test::dumpField;
using vocales::test::play;
using vocales::test::Run;

namespace {

// The index is the page number, 0 to 4, for A, E, I, O, U. kPageClips, kPictures, the letters of
// each Style and the sounds further down are read with the same index, so a page moved in one list
// must move in all of them.
const char* kPageButtons[] = {"AColorBT", "EColorBT", "IColorBT", "OColorBT", "UColorBT"};
const char* kPageClips[] = {"AParaColorearMC", "EParaColorearMC", "IParaColorearMC", "OParaColorearMC",
                            "UParaColorearMC"};

// The picture parts of each page, and the letter parts each style shows.
const std::vector<std::vector<std::string>> kPictures = {
    {"bolaMC", "cuerpoaMC", "alaavmc", "aladosavionmc"},
    {"EstrellaParte1MC", "EstrellaParte2MC", "EstrellaParte3MC", "EstrellaParte4MC", "EstrellaParte5MC",
     "EstrellaParte6MC"},
    {"islaParte1MC", "islaParte2MC", "islaParte3MC", "islaParte4MC"},
    {"osoPart1ColorMC", "osoPart2ColorMC", "osoPart3ColorMC", "osoPart4ColorMC", "osoPart5ColorMC",
     "osoPart6ColorMC", "osoPart7ColorMC", "osoPart8ColorMC", "osoPart9ColorMC", "osoPart10ColorMC",
     "osoPart11ColorMC", "osoPart12ColorMC", "osoPart13ColorMC", "osoPart14ColorMC", "osoPart15ColorMC",
     "osoPart16ColorMC"},
    {"UPart1uvaColorMC", "UPart2uvaColorMC", "UPart3uvaColorMC", "UPart4uvaColorMC", "UPart5uvaColorMC",
     "UPart6uvaColorMC", "UPart7uvaColorMC", "UPart8uvaColorMC", "UPart9uvaColorMC", "UPart10uvaColorMC",
     "UPart11uvaColorMC", "UPart12uvaColorMC", "UPart13uvaColorMC", "UPart14uvaColorMC", "UPart15uvaColorMC"},
};
// One way of writing the letters: the button that picks it before colouring starts, and the parts
// that it shows. A page's list holds two names where the i has its dot as a part of its own.
struct Style {
    const char* button;
    std::vector<std::vector<std::string>> letters;  // per page
};
// Both molde styles name the same part, omoldevocolorearmc, on the O page. The tests start a new
// game or a new script for each style, so its fill under one cannot pass for a fill under the
// other.
const Style kStyles[] = {
    {"cartaMinusculaBT",
     {{"ACartaColorearMC"}, {"eCartaColorearMC"}, {"IColorearMoldeMC", "IColorearMoldePuntoMC"},
      {"oLcartaColorearMC"}, {"UCartaColorearMC"}}},
    {"moldeMayusculaBT",
     {{"AmayusColor"}, {"EMayusColorearMC"}, {"iMayuscolorearMC"}, {"omoldevocolorearmc"}, {"UMayusCoMC"}}},
    {"MoldeMinusculaBT",
     {{"AmoldeColorearMC"}, {"EColorearMoldeMC"}, {"ipalitocolorearMC", "ipuntocolorearMC"},
      {"omoldevocolorearmc"}, {"UMoldeCoMC"}}},
    {"cartaMayusculaBT",
     {{"ACartaMayusColorearMC"}, {"eCartaMayusColorearMC"}, {"IcartaMayusColorearMC"},
      {"oLcartaMayusColorearMC"}, {"UCartaMayusColorearMC"}}},
};

// The start of a script, up to the open colouring screen. The style has to be tapped before
// colorearBT. The text ends in a newline, so callers append their commands directly.
std::string toColoring(const char* styleButton) {
    return std::string("tick 25\ntap ") + styleButton + "\ntap colorearBT\n";
}

}  // namespace

// Straight into the game: every part has a place where a finger's tap fills it.
namespace {
// Plays on a Game in memory instead of through a script, because the search for a point has to ask
// the stage about one position after another. A failed ASSERT leaves this function, so the
// remaining parts and styles are not tried.
void everyPartFills(bool letters, bool pictures) {
    for (auto& st : kStyles) {
        vocales::GameOptions opt;
        opt.assetsDir = ASSETS;
        opt.dataDir = vocales::test::freshDir("parts");
        opt.seed = 1;
        vocales::Game g(opt);
        g.start();
        // The same 25 ticks that toColoring waits before it taps the style button.
        for (int i = 0; i < 25; ++i) g.stage.tick();
        auto tapAt = [&](eng::Point p) {
            g.stage.press(p);
            g.stage.release(p);
        };
        // Used for the buttons only. A part gets its point from the stricter search below.
        auto tapNode = [&](const std::string& name) { tapAt(*eng::paintedPoint(*g.main->find(name))); };
        tapNode(st.button);
        tapNode("colorearBT");
        for (size_t p = 0; p < 5; ++p) {
            tapNode(kPageButtons[p]);
            std::vector<std::string> page;
            // Letters come first and pictures are appended, so with both flags set one pass covers
            // the whole page.
            if (letters) page = st.letters[p];
            if (pictures) page.insert(page.end(), kPictures[p].begin(), kPictures[p].end());
            for (auto& name : page) {
                eng::Node* part = g.main->find(name);
                ASSERT_TRUE(part && part->shown()) << st.button << " " << name;
                // a point where the finger meets this part, on its own paint
                std::optional<eng::Point> inside;
                eng::Rect b = eng::stageBox(*part);
                // Tries a grid of points 3 apart, starting 2 inside the box, and stops at the
                // first that fits. A box from 100 to 110 is tried at 102, 105 and 108.
                for (double y = b.top + 2; y < b.bottom && !inside; y += 3)
                    for (double x = b.left + 2; x < b.right && !inside; x += 3)
                        if (g.stage.controlAt({x, y}) == part && eng::sampleColour(*part, {x, y}) == 0xffffff)
                            inside = eng::Point{x, y};
                ASSERT_TRUE(inside) << st.button << " " << name << " cannot be reached";
                tapAt(*inside);
                // No paint was picked, so this is the colour in use on arrival. A part left
                // without a tint reads as 0 and fails the comparison.
                EXPECT_EQ(part->tint.value_or(0), 0xff701du) << st.button << " " << name;
            }
        }
        // Leaves after the first entry of kStyles, while a run with letters goes through all four.
        if (!letters) return;  // the pictures are the same in every style
    }
}

}  // namespace

TEST(Coloring, EveryPicturePartFillsWithTheColourInUse) { everyPartFills(false, true); }

// Off until the letter parts stand on their top-left corner, as sampling reads a part from its
// registration point: today the dots of the i and the upper half of each letter read as
// outside their own picture and never fill.
TEST(Coloring, EveryLetterPartFillsWithTheColourInUse) { everyPartFills(true, false); }

TEST(Coloring, PaintsRefillAndFillsLastUntilTheScreenIsLeft) {
    // The same names are dumped at several moments, and the checks tell them apart by order. For
    // cuerpoaMC, 0 is after the red fill, 1 after turning to E and back, 2 after leaving the
    // screen and returning.
    std::string s = toColoring("moldeMayusculaBT") +
                    "tap c4COL\ndump SelectColorMCCOL\ntap cuerpoaMC\n"  // green body
                    "tap c1COL\ntap cuerpoaMC\ntap alaavmc\ndump cuerpoaMC\ndump alaavmc\n"  // red over it
                    "tap EColorBT\ndump AParaColorearMC\ndump EParaColorearMC\ntap AColorBT\ndump cuerpoaMC\n"
                    "tap BTSiguientedos\ntap BTAtrascuatro\n"
                    "dump cuerpoaMC\ndump AParaColorearMC\ndump EParaColorearMC\ndump SelectColorMCCOL\n";
    auto r = play(s);
    ASSERT_EQ(r.exit, 0) << r.err;
    auto tint = [&](const std::string& name, size_t k) {
        // The spaces around the name keep a longer name that contains it from matching.
        auto all = r.matching(" dump " + name + " ");
        return k < all.size() ? dumpField(all[k], "tint") : std::string("missing");
    };
    EXPECT_EQ(tint("SelectColorMCCOL", 0), "5cc26b") << "the indicator takes the paint";
    // The body was filled green first, so red here shows that the second fill replaced it.
    EXPECT_EQ(tint("cuerpoaMC", 0), "f25c54") << "a filled part fills again: sampling reads its own art";
    EXPECT_EQ(tint("alaavmc", 0), "f25c54");
    EXPECT_EQ(dumpField(r.matching("dump AParaColorearMC")[0], "visible"), "0");
    EXPECT_EQ(dumpField(r.matching("dump EParaColorearMC")[0], "visible"), "1");
    EXPECT_EQ(tint("cuerpoaMC", 1), "f25c54") << "fills survive turning the page";
    EXPECT_EQ(tint("cuerpoaMC", 2), "none") << "a new visit starts blank";
    EXPECT_EQ(dumpField(r.matching("dump AParaColorearMC")[1], "visible"), "1");
    EXPECT_EQ(dumpField(r.matching("dump EParaColorearMC")[1], "visible"), "0");
    EXPECT_EQ(tint("SelectColorMCCOL", 1), "none");
}

TEST(Coloring, PageButtonsShowTheirPageAndSayItsVowel) {
    const char* sounds[] = {"ASonido", "ESonido", "ISonido", "OSonido", "USonido"};
    for (size_t p = 0; p < 5; ++p) {
        // Two taps must give exactly two sounds in the whole run, so a vowel said on arrival would
        // make three for A.
        std::string s = toColoring("moldeMayusculaBT") + "tap " + kPageButtons[p] + "\ntap " + kPageButtons[p] + "\n";
        for (auto* c : kPageClips) s += std::string("dump ") + c + "\n";
        auto r = play(s);
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(r.matching(std::string("sound ") + sounds[p]).size(), 2u) << "the page shown says it again";
        for (size_t q = 0; q < 5; ++q)
            EXPECT_EQ(dumpField(r.dump(kPageClips[q]), "visible"), p == q ? "1" : "0") << kPageButtons[p];
    }
}

TEST(Coloring, PartsOfAHiddenPageTakeNoTaps) {
    // This first run only asks where the part lies, which the dump tells even while its page is
    // hidden.
    auto w = play(toColoring("moldeMayusculaBT") + "dump osoPart11ColorMC\n");
    std::string pt = dumpField(w.dump("osoPart11ColorMC"), "point");
    // A dump writes the point as x,y but tap takes the two numbers with a space between.
    pt.replace(pt.find(','), 1, " ");
    // The same point is tapped before and after the O page opens. The second tap proves that the
    // point does fill the part, so the first result comes from the page being hidden.
    auto r = play(toColoring("moldeMayusculaBT") + "tap " + pt + "\ndump osoPart11ColorMC\ntap OColorBT\ntap " + pt +
                  "\ndump osoPart11ColorMC\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    auto d = r.matching("dump osoPart11ColorMC");
    EXPECT_EQ(dumpField(d[0], "tint"), "none") << "the bear's page is hidden under the plane's";
    EXPECT_EQ(dumpField(d[1], "tint"), "ff701d");
}

// Scripts name the parts: each shown part can be tapped by name at its own point (nothing that
// takes presses covers it there) and fills.
TEST(Coloring, EveryShownPartCanBeTappedByName) {
    for (auto& st : kStyles) {
        std::string s = toColoring(st.button);
        std::vector<std::string> tapped;
        for (size_t p = 0; p < 5; ++p) {
            s += std::string("tap ") + kPageButtons[p] + "\n";
            std::vector<std::string> page = st.letters[p];
            page.insert(page.end(), kPictures[p].begin(), kPictures[p].end());
            for (auto& name : page) {
                // Dumped straight after its tap, while its page is still open. The names are kept
                // in order to check the tints once the script has run.
                s += "tap " + name + "\ndump " + name + "\n";
                tapped.push_back(name);
            }
        }
        auto r = play(s);
        ASSERT_EQ(r.exit, 0) << st.button << ": " << r.err;
        for (auto& name : tapped)
            EXPECT_EQ(r.dumped(name).tint, "ff701d") << st.button << " " << name;
    }
}

// The outline of a letter takes no tap: tapped at its own point it leaves its letter as it was.
TEST(Coloring, ATapOnALettersOutlineFillsNothing) {
    for (auto& st : kStyles) {
        std::string s = toColoring(st.button);
        std::vector<std::string> letters;
        for (size_t p = 0; p < 5; ++p) {
            s += std::string("tap ") + kPageButtons[p] + "\n";
            for (auto& name : st.letters[p]) {
                // Without its first letter the word matches both Punto and punto, as the two
                // styles spell it differently.
                if (name.find("unto") != std::string::npos) continue;  // the dots of the i have no outline
                // The tap goes to the outline, named after its letter plus Marco, but the dump
                // reads the letter, where a tap passing through would show.
                s += "tap " + name + "Marco\ndump " + name + "\n";
                letters.push_back(name);
            }
        }
        auto r = play(s);
        ASSERT_EQ(r.exit, 0) << st.button << ": " << r.err;
        for (auto& name : letters)
            EXPECT_EQ(r.dumped(name).tint, "none") << st.button << " " << name;
    }
}
