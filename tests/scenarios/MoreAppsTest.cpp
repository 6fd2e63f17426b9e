// SPDX-License-Identifier: GPL-3.0-or-later
// The banner from launch to quit and the more-apps overlay of the puzzle screen: who hides and
// shows the banner, in every order the child can go, and the two store links behind the
// grown-ups' gate. A build names no store pages, so these tests give the game two of their own.
#include <algorithm>

#include "PuzzleBoard.hpp"

using vocales::test::gateAnswer;
using vocales::test::Hand;
using vocales::test::kTestPages;
using vocales::test::kToMenu;
using vocales::test::parseDump;
using vocales::test::playRun;

namespace {

const std::string kArrive = std::string(kToMenu) + "tap SiguienteMenuBT\ntap RompeBT\n";
const char* kParts[] = {"BGDESCARGAS", "BTCERRARDESCARGA", "BTAppHermana1", "BTAppHermana2"};

std::string partDumps() {
    std::string s;
    for (const char* p : kParts) s += std::string("dump ") + p + "\n";
    return s;
}

std::string bannerShow() {
    return "banner show " + vocales::buildConfig("").idBanner + " 320x50 bottom-center";
}

vocales::DriverRun withPages(bool gate = true, bool kiosk = false) {
    vocales::DriverRun run{ASSETS, {}, 1};
    run.storePages = kTestPages;
    run.family.adultGate = gate;
    run.family.kiosk = kiosk;
    return run;
}

vocales::test::Run play(const std::string& script) { return playRun(withPages(), script); }

// A puzzle screen of the tests' own pages.
struct PagesHand : Hand {
    PagesHand() : Hand({}, 1, [](vocales::GameOptions& o) { o.storePages = kTestPages; }) {}
};

// The banner requests of a run, without their ticks.
std::vector<std::string> bannerLines(const vocales::test::Run& r) {
    std::vector<std::string> out;
    for (auto& l : r.matching(" banner ")) out.push_back(l.substr(l.find(' ') + 1));
    return out;
}

}  // namespace

TEST(MoreApps, TheOverlayHidesTheBannerAndOnlyItsCloseButtonAsksForItAgain) {
    const std::string show = bannerShow(), hide = "banner hide";
    struct Case {
        const char* what;
        std::string script;  // after arriving on the puzzle screen
        std::vector<std::string> banner;
        bool open;  // the overlay at the end
    } cases[] = {
        {"arriving", "", {show}, false},
        {"opened", "tap MasAppsBT\n", {show, hide}, true},
        {"opened and closed", "tap MasAppsBT\ntap BTCERRARDESCARGA\n", {show, hide, show}, false},
        {"opened, then home and back: closed, the banner still hidden",
         "tap MasAppsBT\ntap ahomeROMPEBT\ntap SiguienteMenuBT\ntap RompeBT\n", {show, hide}, false},
        {"opened, away and back, opened and closed again",
         "tap MasAppsBT\ntap BTAtrasROMPE\ntap BTSiguienteOcho\ntap MasAppsBT\ntap BTCERRARDESCARGA\n",
         {show, hide, hide, show}, false},
        {"opened twice over", "tap MasAppsBT\ntap BTCERRARDESCARGA\ntap MasAppsBT\n", {show, hide, show, hide}, true},
    };
    for (auto& c : cases) {
        auto r = play(kArrive + c.script + partDumps());
        ASSERT_EQ(r.exit, 0) << c.what << ": " << r.err;
        EXPECT_EQ(bannerLines(r), c.banner) << c.what;
        // asked for while Main is built, before the timeline starts
        ASSERT_TRUE(r.index("@0 " + show) && r.index("@0 goto Intro 1:1"));
        EXPECT_LT(*r.index("@0 " + show), *r.index("@0 goto Intro 1:1"));
        for (const char* p : kParts) EXPECT_EQ(parseDump(r.dump(p)).visible, c.open) << c.what << ": " << p;
    }
}

// A store link opens the gate; only the named digit opens the page, and the game quits at once.
TEST(MoreApps, AStoreLinkOpensItsAddressOnlyOnceTheGateIsPassed) {
    struct Link {
        const char* button;
        std::string url;
    } links[] = {{"BTAppHermana1", kTestPages[0]}, {"BTAppHermana2", kTestPages[1]}};
    for (auto& l : links) {
        std::string asked = kArrive + "tap MasAppsBT\ntap " + l.button + "\n";
        auto shown = play(asked + "dump PuertaAdultoMC\ndump PuertaInstruccion\n");
        ASSERT_EQ(shown.exit, 0) << shown.err;
        EXPECT_TRUE(parseDump(shown.dump("PuertaAdultoMC")).visible);
        EXPECT_TRUE(shown.matching("open-url").empty()) << "a child's tap leaves nothing";
        EXPECT_TRUE(shown.matching(" quit").empty());

        auto r = play(asked + "tap " + gateAnswer(shown) + "\necho after the quit\ntick 5\n");
        ASSERT_EQ(r.exit, 0) << r.err;
        ASSERT_GE(r.trace.size(), 2u);
        long t = std::stol(r.trace.back().substr(1));
        EXPECT_EQ(r.trace[r.trace.size() - 2], "@" + std::to_string(t) + " open-url " + l.url);
        EXPECT_EQ(r.trace.back(), "@" + std::to_string(t) + " quit");
        EXPECT_EQ(r.matching("open-url").size(), 1u);
    }
}

// A wrong digit, a tap beside the card or ten seconds: the gate goes, the overlay stays open and
// the game plays on; a link pressed again asks again.
TEST(MoreApps, AStoreLinkWhoseGateIsNotPassedLeavesTheGameAsItWas) {
    std::string asked = kArrive + "tap MasAppsBT\ntap BTAppHermana1\n";
    auto shown = play(asked + "dump PuertaInstruccion\n");
    std::string right = gateAnswer(shown);
    std::string wrong;
    for (const char* t : {"PuertaUnoBT", "PuertaDosBT", "PuertaTresBT", "PuertaCuatroBT", "PuertaCincoBT",
                          "PuertaSeisBT", "PuertaSieteBT", "PuertaOchoBT", "PuertaNueveBT"}) {
        auto probe = play(asked + "dump " + t + "\n");
        if (t != right && parseDump(probe.dump(t)).visible) wrong = t;
    }
    ASSERT_FALSE(wrong.empty());
    struct Case {
        const char* what;
        std::string script;
    } cases[] = {
        {"a wrong digit", "tap " + wrong + "\n"},
        {"beside the card", "tap 30 30\n"},
        {"ten seconds", "tick 240\n"},
    };
    for (auto& c : cases) {
        // gone: the link under it can be pressed again, and asks again
        auto r = play(asked + c.script + "dump BTAppHermana2\ntap BTAppHermana2\ndump PuertaAdultoMC\n");
        ASSERT_EQ(r.exit, 0) << c.what << ": " << r.err;
        EXPECT_TRUE(r.matching("open-url").empty()) << c.what;
        EXPECT_TRUE(r.matching(" quit").empty()) << c.what;
        EXPECT_EQ(r.matching(" sound ").size(), shown.matching(" sound ").size()) << c.what << ": no praise or blame";
        EXPECT_TRUE(parseDump(r.dump("BTAppHermana2")).visible) << c.what;
        EXPECT_TRUE(parseDump(r.dump("PuertaAdultoMC")).visible) << c.what << ": asked again";
    }
    auto late = play(asked + "tick 239\ntap " + right + "\n");
    EXPECT_EQ(late.matching("open-url").size(), 1u) << "passed just before the ten seconds";
}

// Without a gate (--no-adult-gate or the setting) a store link does exactly what it did before.
TEST(MoreApps, WithTheGateOffAStoreLinkOpensAtOnce) {
    auto r = playRun(withPages(false), kArrive + "tap MasAppsBT\ntap BTAppHermana2\necho after the quit\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    ASSERT_GE(r.trace.size(), 2u);
    long t = std::stol(r.trace.back().substr(1));
    EXPECT_EQ(r.trace[r.trace.size() - 2], "@" + std::to_string(t) + " open-url " + kTestPages[1]);
    EXPECT_EQ(r.trace.back(), "@" + std::to_string(t) + " quit");
}

// With no pages (a build's default) or in kiosk mode the more-apps button is not there, and a
// script that presses it is told so.
TEST(MoreApps, NoStoreLinksAreOfferedWithoutPagesOrInKioskMode) {
    vocales::DriverRun none{ASSETS, {}, 1};
    struct Case {
        const char* what;
        vocales::DriverRun run;
    } cases[] = {{"no pages", none}, {"kiosk mode", withPages(true, true)}};
    for (auto& c : cases) {
        auto r = playRun(c.run, kArrive + "dump MasAppsBT\n" + partDumps());
        ASSERT_EQ(r.exit, 0) << c.what << ": " << r.err;
        EXPECT_FALSE(parseDump(r.dump("MasAppsBT")).visible) << c.what;
        for (const char* p : kParts) EXPECT_FALSE(parseDump(r.dump(p)).visible) << c.what << ": " << p;
        auto pressed = playRun(c.run, kArrive + "tap MasAppsBT\n");
        EXPECT_EQ(pressed.exit, 2) << c.what;
        EXPECT_NE(pressed.err.find("MasAppsBT is hidden"), std::string::npos) << pressed.err;
    }
}

// The finale opens the overlay by itself and leaves the banner be; closing it asks for the
// banner (already shown), and the finale still ends on the style screen.
TEST(MoreApps, TheFinaleOpensTheOverlayWithTheBannerLeftShown) {
    PagesHand h;
    h.puzzleWithOrder({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    h.main().puzzle.contarprocesoderompe = 10;  // as the tenth's right answer finds it
    h.main().play(vocales::Screen::PuzzleSolvedStart);
    h.ticks(9);
    EXPECT_EQ(h.stage().timeline().sceneFrame(), 20);
    for (const char* p : kParts) EXPECT_TRUE(h.get(p).shown()) << p;
    EXPECT_EQ(h.count("banner hide"), 0u);
    EXPECT_TRUE(h.get("ChequeBienGanoMC").playing());
    h.ticks(20);
    h.tap("BTCERRARDESCARGA");
    EXPECT_EQ(h.count(bannerShow()), 2u);
    for (const char* p : kParts) EXPECT_FALSE(h.get(p).visible) << p;
    h.ticks(60);
    auto at = [&](const std::string& l) { return std::find(h.trace.begin(), h.trace.end(), l) != h.trace.end(); };
    EXPECT_TRUE(at("@114 goto ResetRelay 2:100"));  // 80 ticks after frame 20, at tick 34
    EXPECT_TRUE(at("@114 goto StyleSelect 1:50"));
}

// A build without pages shows the finale's win as before, with no links over it.
TEST(MoreApps, WithoutPagesTheFinaleShowsItsWinAlone) {
    Hand h;
    h.puzzleWithOrder({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    h.main().puzzle.contarprocesoderompe = 10;
    h.main().play(vocales::Screen::PuzzleSolvedStart);
    h.ticks(9);
    EXPECT_EQ(h.stage().timeline().sceneFrame(), 20);
    EXPECT_TRUE(h.get("ChequeBienGanoMC").playing());
    for (const char* p : kParts) EXPECT_FALSE(h.get(p).shown()) << p;
    h.ticks(80);
    EXPECT_EQ(h.trace.back(), "@114 goto StyleSelect 1:50");
}

// Open, the panel is the top of the screen: a press on it picks up no piece lying under it.
TEST(MoreApps, TheOpenPanelKeepsThePiecesUnderItStill) {
    PagesHand h;
    h.puzzleWithOrder({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    eng::Point under = h.box(vocales::test::pieceName(1, 1)).centre();
    ASSERT_EQ(h.stage().controlAt(under), &h.get(vocales::test::pieceName(1, 1)));
    h.tap("MasAppsBT");
    h.stage().press(under);
    h.stage().move({under.x + 80, under.y - 90});
    EXPECT_EQ(h.stage().dragged(), nullptr);
    h.stage().release({under.x + 80, under.y - 90});
    EXPECT_DOUBLE_EQ(h.get(vocales::test::pieceName(1, 1)).x, 562);
    h.tap("BTCERRARDESCARGA");
    h.dragBy(vocales::test::pieceName(1, 1), 10, 10);  // closed, the piece moves again (and goes home)
    EXPECT_EQ(h.count("banner hide"), 1u);
}

// Open, the panel holds the whole screen still: a piece or a vowel beside it cannot be picked
// up, so none is dropped in place or raised over the panel; closed, they move again.
TEST(MoreApps, TheOpenPanelLetsNothingBesideItBePickedUp) {
    PagesHand h;
    h.puzzleWithOrder({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    h.tap("MasAppsBT");
    eng::Node& panel = h.get("BGDESCARGAS");
    int beside = 0;
    for (int k = 1; k <= 9; ++k) {
        std::string piece = vocales::test::pieceName(1, k);
        if (h.stage().controlAt(h.pointOf(piece)) != &h.get(piece)) continue;  // under the panel
        ++beside;
        h.dropOn(piece, vocales::test::cellName(k));
        EXPECT_EQ(h.main().puzzle.pieza[size_t(k - 1)], 0) << piece << " was placed past the open panel";
        EXPECT_EQ(eng::topPaintedAt(h.stage().root(), h.pointOf("BGDESCARGAS")), &panel) << piece << " rose over it";
    }
    EXPECT_GT(beside, 0) << "some pieces lie beside the panel";
    EXPECT_EQ(h.count("sound ponerpieza"), 0u);
    h.tap("BTCERRARDESCARGA");
    h.placeAll(1);
    EXPECT_EQ(h.count("sound ponerpieza"), 9u) << "closed, every piece goes in";
    // the question's vowels wait the same way
    h.tap("MasAppsBT");
    h.stage().press(h.pointOf("VocalAselectRompe"));
    EXPECT_EQ(h.stage().dragged(), nullptr);
    h.stage().release(h.pointOf("VocalAselectRompe"));
    h.tap("BTCERRARDESCARGA");
    h.stage().press(h.pointOf("VocalAselectRompe"));
    EXPECT_EQ(h.stage().dragged(), &h.get("VocalAselectRompe"));
}
