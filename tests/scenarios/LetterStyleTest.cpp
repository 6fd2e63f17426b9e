// SPDX-License-Identifier: GPL-3.0-or-later
// The letter styles: every letter and word clip of the artwork shows the variant of the stored
// style, in its form (colouring pages hide everything for an unknown value, the others keep
// their children as placed) and at its moment (frame 1, or frame 2 for the movable vowels).
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "Harness.hpp"
#include "app/Game.hpp"
#include "engine/draw/Render.hpp"
#include "shell/LetterStyle.hpp"

using vocales::LetterClip;
using vocales::StyleForm;
using vocales::StyleTiming;
using vocales::test::freshDir;
using vocales::test::kToMenu;
using vocales::test::play;

namespace {

// A game whose DatosUser store holds `stored` for tipoletra (nullopt: no file) before launch.
struct Launched : vocales::test::Live {
    explicit Launched(std::optional<std::string> stored) : Live(withStyle(stored)) {}
    static std::string withStyle(std::optional<std::string> stored) {
        std::string dir = freshDir("style");
        if (stored) std::ofstream(dir + "/DatosUser.store") << "# vocales store\ntipoletra=" << *stored << "\n";
        return dir;
    }
    std::shared_ptr<eng::Node> make(const char* cls) {
        auto n = game->layout.makeSymbol(cls, "clip", game->stage.ticks());
        game->stage.root().add(n);
        return n;
    }
    size_t storeOpens() const {
        return size_t(std::count(trace.begin(), trace.end(), "@0 store DatosUser open"));
    }
};

// Names of the variant children shown, with the outline twins that go with them.
std::set<std::string> shownVariants(const eng::Node& clip, const LetterClip& c) {
    std::set<std::string> out;
    for (auto& names : c.variants)
        for (const char* n : names) {
            if (!n) continue;
            for (std::string name : {std::string(n), std::string(n) + "Marco"})
                if (eng::Node* k = clip.child(name); k && k->visible) out.insert(name);
        }
    return out;
}

std::set<std::string> expectedShown(const LetterClip& c, int style) {
    std::set<std::string> out;
    for (const char* n : c.variants[size_t(style - 1)]) {
        if (!n) continue;
        out.insert(n);
        if (c.form == StyleForm::HideAll && std::string(n).find("unto") == std::string::npos)
            out.insert(std::string(n) + "Marco");
    }
    return out;
}

// UTF-8 to code points, for the glyph check.
std::vector<uint32_t> codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t cp = len == 1 ? b : b & (0x3F >> (len - 1));
        for (int k = 1; k < len && i + size_t(k) < s.size(); ++k) cp = (cp << 6) | (s[i + size_t(k)] & 0x3F);
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

void eachText(const eng::Node& n, const std::function<void(const eng::Node&, const eng::TextArt&)>& f) {
    if (auto t = std::dynamic_pointer_cast<const eng::TextArt>(n.drawing)) f(n, *t);
    for (auto& c : n.children()) eachText(*c, f);
}

}  // namespace

TEST(LetterStyle, EveryClipOfTheTableHasItsVariantsAndEachPaintsItsLetter) {
    Launched g(std::nullopt);
    ASSERT_EQ(vocales::letterClips().size(), 38u);
    std::set<std::string> classes;
    for (const LetterClip& c : vocales::letterClips()) {
        SCOPED_TRACE(c.className);
        EXPECT_TRUE(classes.insert(c.className).second) << "listed twice";
        ASSERT_NE(g.game->layout.symbol(c.className), nullptr);
        auto clip = g.make(c.className);
        for (int style = 1; style <= 4; ++style) {
            vocales::LetterStyles::show(*clip, c, style);
            EXPECT_EQ(shownVariants(*clip, c), expectedShown(c, style)) << "style " << style;
            // each shown variant paints, and a page's letter stands whole on the left half
            for (const std::string& name : expectedShown(c, style)) {
                eng::Node* v = clip->child(name);
                ASSERT_NE(v, nullptr) << name;
                eng::Rect box = eng::stageBox(*v);
                EXPECT_FALSE(box.empty) << name;
                if (c.form == StyleForm::HideAll) {
                    EXPECT_GE(box.left, 20) << name;
                    EXPECT_LE(box.right, 345) << name;
                    EXPECT_GE(box.top, 60) << name;
                    EXPECT_LE(box.bottom, 440) << name;
                    bool dot = name.find("unto") != std::string::npos;
                    EXPECT_GE(box.height(), dot ? 40 : 200) << name;
                }
            }
        }
    }
}

TEST(LetterStyle, EveryLetterIsDrawnWithGlyphsItsFontHas) {
    // Ecolier has no accented letters: a word needing one draws the accent apart.
    Launched g(std::nullopt);
    EXPECT_FALSE(g.game->art.font("Ecolier_court")->hasGlyph(0xF3));
    int texts = 0;
    for (const LetterClip& c : vocales::letterClips()) {
        auto clip = g.make(c.className);
        eachText(*clip, [&](const eng::Node& n, const eng::TextArt& t) {
            ++texts;
            for (uint32_t cp : codepoints(t.text()))
                EXPECT_TRUE(t.style().font->hasGlyph(cp))
                    << c.className << "." << n.name << ": " << t.style().font->family() << " lacks U+" << std::hex << cp;
        });
    }
    EXPECT_GT(texts, 33 * 4);
}

TEST(LetterStyle, ColouringPageLettersAreWhiteWithTheirEdgeApart) {
    // A letter to colour in is a white body; its twin is only the dark ring round it, on top.
    Launched g(std::nullopt);
    for (const LetterClip& c : vocales::letterClips()) {
        if (c.form != StyleForm::HideAll) continue;
        auto page = g.make(c.className);
        for (auto& names : c.variants) {
            auto* body = dynamic_cast<const eng::TextArt*>(page->child(names[0])->drawing.get());
            eng::Node* twinNode = page->child(std::string(names[0]) + "Marco");
            ASSERT_TRUE(body && twinNode) << c.className << "." << names[0];
            auto* twin = dynamic_cast<const eng::TextArt*>(twinNode->drawing.get());
            ASSERT_TRUE(twin);
            EXPECT_EQ(body->style().fill, std::optional<uint32_t>(0xFFFFFF)) << names[0];
            EXPECT_FALSE(twin->style().body) << names[0];
            EXPECT_GT(twin->style().outline, 0) << names[0];
            size_t bodyAt = 0, twinAt = 0;
            for (size_t i = 0; i < page->children().size(); ++i) {
                if (page->children()[i].get() == page->child(names[0])) bodyAt = i;
                if (page->children()[i].get() == twinNode) twinAt = i;
            }
            EXPECT_GT(twinAt, bodyAt) << names[0];
        }
    }
}

TEST(LetterStyle, StoredValueInBothForms) {
    // A page (hide-all) and a match-drawing letter (set-each), for each value the store can hold.
    const LetterClip& page = *vocales::letterClip("iMoldeColorearMC_253");
    const LetterClip& letter = *vocales::letterClip("apractica_68");
    std::set<std::string> allFour = {"aprcticaselectC", "aprcticaselectMayus", "AMoldePractMC", "aprcticaselectCMayus"};
    struct Case {
        std::optional<std::string> stored;
        int style;  // 0: none
    } cases[] = {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"0", 0}, {"7", 0}, {"-2", 0}, {"dos", 0}, {std::nullopt, 0}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.stored.value_or("(no file)"));
        Launched g(k.stored);
        auto p = g.make(page.className);
        auto l = g.make(letter.className);
        if (k.style) {
            EXPECT_EQ(shownVariants(*p, page), expectedShown(page, k.style));
            EXPECT_EQ(shownVariants(*l, letter), expectedShown(letter, k.style));
        } else {
            EXPECT_TRUE(shownVariants(*p, page).empty());  // no letter on the page
            EXPECT_EQ(shownVariants(*l, letter), allFour);  // all four as placed
        }
        // the picture parts are never touched
        EXPECT_TRUE(p->child("islaParte1MC")->visible);
        EXPECT_TRUE(p->child("lineas")->visible);
    }
}

TEST(LetterStyle, TheThreeTimings) {
    Launched g(std::string("3"));
    size_t before = g.storeOpens();
    // On frame 1: at creation, and again each time the clip comes back to frame 1.
    auto word = g.make("aviontextRompe_481");
    EXPECT_EQ(g.storeOpens(), before + 1);
    EXPECT_TRUE(word->child("TextoAvionMoldeMinus")->visible);
    EXPECT_FALSE(word->child("TextoAvionCarta")->visible);
    word->child("TextoAvionCarta")->visible = true;
    word->gotoAndStop(1);
    EXPECT_EQ(g.storeOpens(), before + 2);
    EXPECT_FALSE(word->child("TextoAvionCarta")->visible);

    // Stop and rule on frame 1: a base rests stopped with its style shown, and rules again on 1.
    auto base = g.make("VocalAselectTRANPARENTE_536");
    EXPECT_EQ(g.storeOpens(), before + 3);
    EXPECT_FALSE(base->playing());
    EXPECT_EQ(base->frame(), 1);
    EXPECT_TRUE(base->child("amoldeTRANSPARENTE")->visible);
    EXPECT_FALSE(base->child("amayusculaTRANSPARENTE")->visible);
    base->gotoAndPlay(2);
    EXPECT_EQ(g.storeOpens(), before + 3);
    base->gotoAndPlay(1);
    EXPECT_FALSE(base->playing());
    EXPECT_EQ(g.storeOpens(), before + 4);

    // Stop on 1, rule on 2: a movable vowel rests as placed and shows its style once played from 2.
    auto vowel = g.make("VocalAselec_561");
    EXPECT_EQ(g.storeOpens(), before + 4);
    EXPECT_FALSE(vowel->playing());
    for (const char* n : {"acartaBT", "amayusculaBT", "amoldeBT", "aCartaMayusBT"}) EXPECT_TRUE(vowel->child(n)->visible);
    vowel->gotoAndPlay(2);
    EXPECT_EQ(g.storeOpens(), before + 5);
    EXPECT_TRUE(vowel->playing());
    EXPECT_TRUE(vowel->child("amoldeBT")->visible);
    for (const char* n : {"acartaBT", "amayusculaBT", "aCartaMayusBT"}) EXPECT_FALSE(vowel->child(n)->visible);
    // it plays its pop-in and comes to rest showing the same letter
    for (int i = 0; i < 12; ++i) vowel->advance();
    EXPECT_FALSE(vowel->playing());
    EXPECT_TRUE(vowel->child("amoldeBT")->visible);
}

TEST(LetterStyle, AStylePickedLaterShowsOnTheNextVisitWithNoRestart) {
    // Print capitals on the first visit of slide-the-vowel, joined-up lower case on the second.
    // The bases rule on frame 1, so every base shows its style even while parked.
    std::string toSlide = "tap AprenderBT\ntap nuevaPracticaBT\n";
    std::string dumps = "dump VocalABase.amayusculaTRANSPARENTE\ndump VocalABase.acartaTRANSPARENTE\n";
    auto r = play(std::string(kToMenu) + toSlide + dumps + "tap aHomedesdenew\ntap tipodetextBT\ntap cartaMinusculaBT\n" +
                  toSlide + dumps);
    ASSERT_EQ(r.exit, 0) << r.err;
    auto lines = r.matching(" dump VocalABase.");
    ASSERT_EQ(lines.size(), 4u);
    auto shown = [](const std::string& l) { return vocales::test::parseDump(l).visible; };
    EXPECT_TRUE(shown(lines[0])) << lines[0];
    EXPECT_FALSE(shown(lines[1])) << lines[1];
    EXPECT_FALSE(shown(lines[2])) << lines[2];
    EXPECT_TRUE(shown(lines[3])) << lines[3];
}
