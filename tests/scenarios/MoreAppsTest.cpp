// SPDX-License-Identifier: GPL-3.0-or-later
// The banner from launch to quit and the more-apps overlay of the puzzle screen: who hides and
// shows the banner, in every order the child can go, and the two store links.
#include <algorithm>

#include "PuzzleBoard.hpp"

using vocales::test::Hand;
using vocales::test::kToMenu;
using vocales::test::parseDump;
using vocales::test::play;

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

TEST(MoreApps, AStoreLinkOpensItsAddressAndQuitsAtOnce) {
    auto config = vocales::buildConfig("");
    struct Link {
        const char* button;
        std::string url;
    } links[] = {{"BTAppHermana1", config.urlAppHermana1}, {"BTAppHermana2", config.urlAppHermana2}};
    for (auto& l : links) {
        auto r = play(kArrive + "tap MasAppsBT\ntap " + l.button + "\necho after the quit\ntick 5\n");
        ASSERT_EQ(r.exit, 0) << r.err;
        ASSERT_GE(r.trace.size(), 2u);
        long t = std::stol(r.trace.back().substr(1));
        EXPECT_EQ(r.trace[r.trace.size() - 2], "@" + std::to_string(t) + " open-url " + l.url);
        EXPECT_EQ(r.trace.back(), "@" + std::to_string(t) + " quit");
        EXPECT_EQ(r.matching("open-url").size(), 1u);
        EXPECT_TRUE(l.url.starts_with("https://"));
    }
}

// The finale opens the overlay by itself and leaves the banner be; closing it asks for the
// banner (already shown), and the finale still ends on the style screen.
TEST(MoreApps, TheFinaleOpensTheOverlayWithTheBannerLeftShown) {
    Hand h;
    h.puzzleWithOrder({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    h.main().puzzle.contarprocesoderompe = 10;  // as the tenth's right answer finds it
    h.main().gotoAndPlay(11, vocales::Scene2);
    h.ticks(9);
    EXPECT_EQ(h.stage().timeline().sceneFrame(), 20);
    for (const char* p : kParts) EXPECT_TRUE(h.node(p).shown()) << p;
    EXPECT_EQ(h.count("banner hide"), 0u);
    EXPECT_TRUE(h.node("ChequeBienGanoMC").playing());
    h.ticks(20);
    h.tap("BTCERRARDESCARGA");
    EXPECT_EQ(h.count(bannerShow()), 2u);
    for (const char* p : kParts) EXPECT_FALSE(h.node(p).visible) << p;
    h.ticks(60);
    auto at = [&](const std::string& l) { return std::find(h.trace.begin(), h.trace.end(), l) != h.trace.end(); };
    EXPECT_TRUE(at("@114 goto ResetRelay 2:100"));  // 80 ticks after frame 20, at tick 34
    EXPECT_TRUE(at("@114 goto StyleSelect 1:50"));
}

// Open, the panel is the top of the screen: a press on it picks up no piece lying under it.
TEST(MoreApps, TheOpenPanelKeepsThePiecesUnderItStill) {
    Hand h;
    h.puzzleWithOrder({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    eng::Point under = h.box(vocales::test::pieceName(1, 1)).centre();
    ASSERT_EQ(h.stage().controlAt(under), &h.node(vocales::test::pieceName(1, 1)));
    h.tap("MasAppsBT");
    h.stage().press(under);
    h.stage().move({under.x + 80, under.y - 90});
    EXPECT_EQ(h.stage().dragged(), nullptr);
    h.stage().release({under.x + 80, under.y - 90});
    EXPECT_DOUBLE_EQ(h.node(vocales::test::pieceName(1, 1)).x, 562);
    h.tap("BTCERRARDESCARGA");
    h.dragBy(vocales::test::pieceName(1, 1), 10, 10);  // closed, the piece moves again (and goes home)
    EXPECT_EQ(h.count("banner hide"), 1u);
}

// Open, the panel holds the whole screen still: a piece or a vowel beside it cannot be picked
// up, so none is dropped in place or raised over the panel; closed, they move again.
TEST(MoreApps, TheOpenPanelLetsNothingBesideItBePickedUp) {
    Hand h;
    h.puzzleWithOrder({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    h.tap("MasAppsBT");
    eng::Node& panel = h.node("BGDESCARGAS");
    int beside = 0;
    for (int k = 1; k <= 9; ++k) {
        std::string piece = vocales::test::pieceName(1, k);
        if (h.stage().controlAt(h.pointOf(piece)) != &h.node(piece)) continue;  // under the panel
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
    EXPECT_EQ(h.stage().dragged(), &h.node("VocalAselectRompe"));
}
