// SPDX-License-Identifier: GPL-3.0-or-later
// Slide-the-vowel: ten turns of three vowels slid onto their places, the praise between turns,
// the win with its three buttons, and every way out starting the next game afresh.
#include <deque>
#include <set>
#include <sstream>

#include "Harness.hpp"
#include "app/Game.hpp"
#include "engine/draw/Render.hpp"

using vocales::test::freshDir;
using vocales::test::kToMenu;
using vocales::test::play;

namespace {

const char* kVowel[] = {"VocalAselect", "VocalEselect", "VocalIselect", "VocalOselect", "VocalUselect"};
const char* kBase[] = {"VocalABase", "VocalEBase", "VocalIBase", "VocalOBase", "VocalUBase"};


struct OnSlide : vocales::test::Live {
    explicit OnSlide(std::deque<double> draws = {}) : Live(freshDir("slide"), 7) {
        openFromMenu("AprenderBT");
        random.next = std::move(draws);
        trace.clear();
        tap("nuevaPracticaBT");
    }
    vocales::SlideVowel& slide() { return game->main->slideVowel; }
    eng::Point at(const std::string& n) { return {get(n).x, get(n).y}; }
    // The finger takes a vowel from where it stands to a stage point, in small steps.
    void slideTo(int vowel, eng::Point to) {
        eng::Node& v = get(kVowel[vowel]);
        eng::Point from{v.x, v.y};
        game->stage.press(from);
        for (int k = 1; k <= 20; ++k)
            game->stage.move({from.x + (to.x - from.x) * k / 20, from.y + (to.y - from.y) * k / 20});
        game->stage.release(to);
    }
    // The vowel waiting on the centre spot (-1: none).
    int offered() {
        int found = -1;
        for (int i = 0; i < 5; ++i)
            if (get(kVowel[i]).x == 400 && get(kVowel[i]).y == 280) {
                EXPECT_EQ(found, -1) << "two vowels offered at once";
                found = i;
            }
        return found;
    }
    // Slides the three vowels of the turn home and lets the praise run to the next turn.
    void playTurn() {
        for (int k = 0; k < 3; ++k) {
            int v = offered();
            ASSERT_GE(v, 0);
            slideTo(v, at(kBase[v]));
        }
        ticks(9);
    }
    size_t count(const std::string& line) const {
        auto heard = untimed();
        return size_t(std::count(heard.begin(), heard.end(), line));
    }
    bool parked(const std::string& n) { return get(n).x == 1500 && get(n).y == 1500; }
};

const eng::Point kSlot[] = {{175, 125}, {400, 125}, {625, 125}};

}  // namespace

TEST(SlideVowel, DrawsOffersAndPlaces) {
    // Vowels: 0.1 0.1 0.5 -> a a i, drawn again; 0.3 0.9 0.5 -> e u i. First offer: 0.7 -> slot 2.
    // Second: 0.9 -> slot 2 again, drawn again; 0.1 -> slot 0. Third: the one left, slot 1.
    OnSlide g({0.1, 0.1, 0.5, 0.3, 0.9, 0.5, 0.7, 0.9, 0.1});
    auto& s = g.slide();
    EXPECT_EQ(s.ordendevocal1, 1);
    EXPECT_EQ(s.ordendevocal2, 4);
    EXPECT_EQ(s.ordendevocal3, 2);
    EXPECT_EQ(s.OrdenAparecerymover1, 2);
    EXPECT_EQ(s.comodin, 1);
    for (int slot = 0; slot < 3; ++slot) {
        eng::Node& base = g.get(kBase[s.ordendevocal1 * (slot == 0) + s.ordendevocal2 * (slot == 1) + s.ordendevocal3 * (slot == 2)]);
        EXPECT_EQ(base.x, kSlot[slot].x);
        EXPECT_EQ(base.y, kSlot[slot].y);
        EXPECT_TRUE(base.playing() || base.frame() > 1) << "played from frame 2";
    }
    // Only the offered vowel is on the stage; the others of the turn wait parked.
    EXPECT_EQ(g.offered(), 2);
    for (int v : {0, 1, 3, 4}) EXPECT_TRUE(g.parked(kVowel[v])) << kVowel[v];
    for (int v : {0, 3}) EXPECT_TRUE(g.parked(kBase[v])) << kBase[v];
    EXPECT_EQ(g.get("VocalIselect").frame(), 2) << "offered vowels play from frame 2";

    g.slideTo(2, g.at("VocalIBase"));
    EXPECT_EQ(g.at("VocalIselect").x, 625);
    EXPECT_EQ(s.OrdenAparecerymover2, 0);
    EXPECT_EQ(g.offered(), 1);
    g.slideTo(1, g.at("VocalEBase"));
    EXPECT_EQ(s.OrdenAparecerymover3, 1);
    EXPECT_EQ(g.offered(), 4);
    EXPECT_TRUE(g.parked("VocalAselect"));
}

TEST(SlideVowel, TenTurnsToTheWinThenPlayAgain) {
    OnSlide g;
    auto& s = g.slide();
    EXPECT_EQ(g.count("sound deslizalavocal"), 1u);
    for (int turn = 0; turn < 10; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_EQ(s.MarcosGano, turn);
        // a turn's three vowels are different, and so its bases
        std::set<int> vowels = {s.ordendevocal1, s.ordendevocal2, s.ordendevocal3};
        EXPECT_EQ(vowels.size(), 3u);
        g.playTurn();
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(g.count("sound ponerpieza"), 30u);
    EXPECT_EQ(g.count("goto SlideVowel 3:2"), 10u);
    EXPECT_EQ(g.count("goto SlideVowel 3:11"), 10u);
    // The praise voice came at every frame 2.
    size_t praise = g.count("sound MuyBien") + g.count("sound Genial") + g.count("sound Bienvoz");
    EXPECT_EQ(praise, 10u);
    // The win instead of an eleventh turn, with no instruction voice.
    EXPECT_EQ(g.count("sound deslizalavocal"), 1u);
    EXPECT_EQ(s.MarcosGano, 0);
    EXPECT_EQ(s.comodin, 0);
    EXPECT_EQ(g.offered(), -1);
    for (int v = 0; v < 5; ++v) EXPECT_TRUE(g.parked(kVowel[v]) && g.parked(kBase[v]));
    EXPECT_TRUE(g.get("GANOAprenderMC").playing());
    for (const char* b : {"GanoAprenderAtrasBT", "GanoAprenderReiniciarBT", "GanoAprenderSiguienteBT"})
        EXPECT_TRUE(g.get(b).visible) << b;
    g.ticks(60);
    EXPECT_FALSE(g.get("GANOAprenderMC").playing());
    EXPECT_TRUE(eng::paintedPoint(g.get("GANOAprenderMC"))) << "the star stays at rest";

    g.tap("GanoAprenderReiniciarBT");
    EXPECT_EQ(g.offered() >= 0, true) << "a new game starts at once";
    EXPECT_EQ(g.get("GANOAprenderMC").frame(), 1);
    EXPECT_FALSE(g.get("GANOAprenderMC").playing());
    for (const char* b : {"GanoAprenderAtrasBT", "GanoAprenderReiniciarBT", "GanoAprenderSiguienteBT"})
        EXPECT_FALSE(g.get(b).visible) << b;
    EXPECT_EQ(g.count("sound deslizalavocal"), 1u) << "play again gives no instruction";
    for (int turn = 0; turn < 10; ++turn) g.playTurn();
    EXPECT_TRUE(g.get("GanoAprenderReiniciarBT").visible) << "ten more turns win again";
}

TEST(SlideVowel, AMissedDropGoesBackToTheCentreSilently) {
    OnSlide g;
    auto& s = g.slide();
    int v = g.offered();
    int other = s.ordendevocal1 == v ? s.ordendevocal2 : s.ordendevocal1;
    size_t sounds = g.count("sound ponerpieza");
    struct Case {
        const char* what;
        eng::Point to;
    } cases[] = {{"another vowel's place", g.at(kBase[other])}, {"the grass", {300, 440}}, {"the sky", {520, 30}}};
    for (auto& c : cases) {
        g.slideTo(v, c.to);
        EXPECT_EQ(g.at(kVowel[v]).x, 400) << c.what;
        EXPECT_EQ(g.at(kVowel[v]).y, 280) << c.what;
        EXPECT_EQ(s.comodin, 1) << c.what;
    }
    EXPECT_EQ(g.count("sound ponerpieza"), sounds);
    EXPECT_EQ(g.offered(), v);
}

TEST(SlideVowel, APlacedVowelIsCountedOnce) {
    OnSlide g;
    auto& s = g.slide();
    int first = g.offered();
    g.slideTo(first, g.at(kBase[first]));
    int second = g.offered();
    ASSERT_NE(second, first);
    EXPECT_EQ(s.comodin, 2);
    eng::Point home = g.at(kVowel[first]);
    // pressed and let go where it sits, and slid away: it stays put and counts nothing
    g.tap(kVowel[first]);
    g.slideTo(first, {400, 400});
    EXPECT_EQ(g.at(kVowel[first]).x, home.x);
    EXPECT_EQ(g.at(kVowel[first]).y, home.y);
    EXPECT_EQ(s.comodin, 2);
    EXPECT_EQ(g.offered(), second);
    EXPECT_EQ(g.count("sound ponerpieza"), 1u);
    // a vowel let go over a placed one still lands by its own rule
    g.slideTo(second, home);
    EXPECT_EQ(g.at(kVowel[second]).x, 400);
    EXPECT_EQ(g.at(kVowel[second]).y, 280);
    // the turn still needs all three vowels home
    g.slideTo(second, g.at(kBase[second]));
    int third = g.offered();
    g.slideTo(first, g.at(kBase[first]));
    EXPECT_EQ(s.comodin, 3);
    g.slideTo(third, g.at(kBase[third]));
    EXPECT_EQ(s.comodin, 0);
    EXPECT_EQ(g.count("sound ponerpieza"), 3u);
}

TEST(SlideVowel, EveryWayOutStartsANewGameWithTheInstruction) {
    struct Case {
        const char* button;
        bool atWin;
        const char* lands;
        const char* back;  // the taps from there to slide-the-vowel again
    } cases[] = {
        {"BTAtrasMarco", false, "goto Learn 2:2", "nuevaPracticaBT"},
        {"BTSiguienteMarco", false, "goto Coloring 2:4", "BTAtrastres nuevaPracticaBT"},
        {"aHomedesdenew", false, "goto MainMenu 2:1", "AprenderBT nuevaPracticaBT"},
        {"GanoAprenderAtrasBT", true, "goto Learn 2:2", "nuevaPracticaBT"},
        {"GanoAprenderSiguienteBT", true, "goto Coloring 2:4", "BTAtrastres nuevaPracticaBT"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.button);
        OnSlide g;
        auto& s = g.slide();
        for (int t = 0; t < (c.atWin ? 10 : 3); ++t) g.playTurn();
        if (!c.atWin) g.slideTo(g.offered(), g.at(kBase[g.offered()]));  // mid-turn
        g.trace.clear();
        g.tap(c.button);
        ASSERT_FALSE(g.trace.empty());
        EXPECT_EQ(g.untimed().back(), c.lands);
        EXPECT_EQ(s.MarcosGano, 0);
        EXPECT_EQ(s.comodin, 0);
        std::stringstream taps(c.back);
        for (std::string t; taps >> t;) g.tap(t);
        EXPECT_EQ(g.count("sound deslizalavocal"), 1u);
        EXPECT_EQ(s.comodin, 1);
        EXPECT_GE(g.offered(), 0);
        EXPECT_FALSE(g.get("GanoAprenderReiniciarBT").visible);
    }
}

TEST(SlideVowel, ThroughTheDriverAWrongPlaceSendsTheVowelBack) {
    // With seed 1 the first turn offers e with the places a, e, u (see the screen's trace).
    auto r = play(std::string(kToMenu) + "tap AprenderBT\ntap nuevaPracticaBT\ntick 12\n"
                                         "drag VocalEselect onto VocalABase\ndump VocalEselect\n"
                                         "drag VocalEselect onto VocalEBase\ndump VocalEselect\ndump VocalEBase\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    auto lines = r.matching(" dump VocalEselect ");
    ASSERT_EQ(lines.size(), 2u);
    auto at = [](const std::string& l) { return vocales::test::dumpField(l, "x") + "," + vocales::test::dumpField(l, "y"); };
    EXPECT_EQ(at(lines[0]), "400,280") << lines[0];
    EXPECT_EQ(at(lines[1]), "400,125") << lines[1];
    EXPECT_EQ(r.matching(" sound ponerpieza").size(), 1u);
    EXPECT_EQ(r.matching(" sound deslizalavocal").size(), 1u);
}

TEST(SlideVowel, EachArrivalAndThePraiseLeaveTheirLinesInOrderOnTheRightTicks) {
    // Vowels a e i in the slots, offered left to right; the praise draws Genial.
    OnSlide g({0.1, 0.3, 0.5, 0.1, 0.5, 0.3});
    auto& tl = g.game->stage.timeline();
    // Arriving: the instruction, then the offered vowel shows its style; the bases already
    // showed theirs as the screen was made.
    EXPECT_EQ(g.untimed(), (std::vector<std::string>{"store DatosUser open", "store DatosUser open", "store DatosUser open",
                                                 "store DatosUser open", "store DatosUser open", "goto SlideVowel 3:1",
                                                 "sound deslizalavocal", "store DatosUser open"}));
    struct Step {
        int vowel;  // slid home; -1: one tick passes
        std::vector<std::string> lines;
        int frame;  // of Scene 3 afterwards
    };
    std::vector<Step> steps = {
        {0, {"sound ponerpieza", "store DatosUser open"}, 1},
        {1, {"sound ponerpieza", "store DatosUser open"}, 1},
        {2, {"sound ponerpieza", "goto SlideVowel 3:2", "sound Genial"}, 2},
    };
    for (int f = 3; f <= 10; ++f) steps.push_back({-1, {}, f});
    // frame 11 counts the turn and goes back to frame 1, where the next turn is offered
    steps.push_back({-1, {"goto SlideVowel 3:11", "goto SlideVowel 3:1", "store DatosUser open"}, 1});
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "vowel " << s.vowel << ", frame " << s.frame);
        g.trace.clear();
        uint64_t tick = g.game->stage.ticks();
        if (s.vowel >= 0) {
            g.slideTo(s.vowel, g.at(kBase[s.vowel]));
            EXPECT_EQ(g.game->stage.ticks(), tick) << "a placement takes no tick";
        } else {
            g.ticks(1);
        }
        EXPECT_EQ(g.untimed(), s.lines);
        EXPECT_EQ(tl.sceneNumber(), 3);
        EXPECT_EQ(tl.sceneFrame(), s.frame);
        EXPECT_EQ(tl.playing(), s.frame >= 2);
        if (s.frame >= 2) {  // the praise shows the turn whole
            for (int v = 0; v < 3; ++v) EXPECT_EQ(g.at(kVowel[v]).x, g.at(kBase[v]).x) << kVowel[v];
        }
    }
    EXPECT_EQ(g.slide().MarcosGano, 1);
    EXPECT_EQ(g.slide().comodin, 1);
}
