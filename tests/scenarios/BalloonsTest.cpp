// SPDX-License-Identifier: GPL-3.0-or-later
// Balloons: the launch draw, the rise and its replacement at the top, popping right and wrong
// vowels, the progress display's stages, the win, the restart and every way out.
#include <algorithm>
#include <deque>
#include <set>

#include "Harness.hpp"
#include "app/Game.hpp"
#include "engine/draw/Render.hpp"

using vocales::test::freshDir;
using vocales::test::kToMenu;
using vocales::test::play;

namespace {

const char* kBalloon[] = {"GloboRojo",  "GloboAmarillo",  "GloboAzul",  "GloboCeleste",  "GloboNaranja",
                          "GloboRojo1", "GloboAmarillo1", "GloboAzul1", "GloboCeleste1", "GloboNaranja1"};
const char* kButton[] = {"GloboRojoBT",  "GloboAmarilloBT",  "GloboAzulBT",  "GloboCelesteBT",  "GloboNaranjaBT",
                         "GloboRojoBT1", "GloboAmarilloBT1", "GloboAzulBT1", "GloboCelesteBT1", "GloboNaranjaBT1"};
// Each colour's letter children, in the order the draw indexes them.
const std::vector<std::string> kLetters[] = {
    {"aENGRojo", "eENGRojo", "oENGRojo"},
    {"aENGAmarillo", "iENGAmarillo", "uENGAmarillo"},
    {"eENGAzul", "iENGAzul", "oENGAzul", "uENGAzul"},
    {"aENGCeleste", "eENGCeleste", "uENGCeleste"},
    {"aENGNaranja", "iENGNaranja", "oENGNaranja"},
};
const std::set<std::string> kPraise = {"sound MuyBien", "sound Genial", "sound Bienvoz"};
const std::set<std::string> kNo = {"sound Noho", "sound ahah", "sound Intentalodenuevo"};


struct OnBalloons : vocales::test::Live {
    explicit OnBalloons(std::deque<double> draws = {}, uint64_t seed = 11) : Live(freshDir("balloons"), seed) {
        openFromMenu("globosBT", std::move(draws));
        trace.clear();
    }
    vocales::Balloons& b() { return game->main->balloons; }
    eng::Node& balloon(int row) { return get(kBalloon[row]); }
    int progress() { return get("AparecerLetrasMC").frame(); }
    // The vowel a balloon carries, read from the one letter child it shows ('?' if not one).
    char shown(int row) {
        const auto& letters = kLetters[row % 5];
        char v = '?';
        int visible = 0;
        for (auto& l : letters)
            if (balloon(row).child(l)->visible) {
                ++visible;
                v = l[0];
            }
        return visible == 1 ? v : '?';
    }
    // Taps a balloon where the finger would find it: a point of its touch area that nothing
    // above takes. False if it is covered everywhere.
    bool pop(int row) {
        eng::Node& bt = get(kButton[row]);
        eng::Rect box = eng::stageBox(bt);
        for (double y = box.top + 8; y < box.bottom; y += 8)
            for (double x = box.left + 8; x < box.right; x += 8)
                if (y > 0 && y < 480 && game->stage.controlAt({x, y}) == &bt) {
                    game->stage.press({x, y});
                    game->stage.release({x, y});
                    return true;
                }
        return false;
    }
    // Pops a balloon on screen that carries `v`, ticking until one can be popped.
    int popVowel(char v, int maxTicks = 400) {
        for (int t = 0; t < maxTicks; ++t) {
            for (int row = 0; row < 10; ++row)
                if (shown(row) == v && balloon(row).y < 440 && balloon(row).y > 20 && pop(row)) return row;
            ticks(1);
        }
        ADD_FAILURE() << "no balloon with " << v << " came";
        return -1;
    }
    std::vector<double> heights() {
        std::vector<double> h;
        for (int row = 0; row < 10; ++row) h.push_back(balloon(row).y);
        return h;
    }
    size_t count(const std::set<std::string>& lines) const {
        auto heard = untimed();
        return size_t(std::count_if(heard.begin(), heard.end(), [&](auto& l) { return lines.count(l) > 0; }));
    }
    size_t count(const std::string& line) const {
        auto heard = untimed();
        return size_t(std::count(heard.begin(), heard.end(), line));
    }
    // Every balloon rose by `by` since `before` (replaced ones aside, which are at a start height).
    void expectRose(const std::vector<double>& before, double by) {
        for (int row = 0; row < 10; ++row) {
            double y = balloon(row).y;
            bool relaunched = before[size_t(row)] - by < -50;
            if (relaunched) EXPECT_GE(y, 400) << kBalloon[row];
            else EXPECT_EQ(y, before[size_t(row)] - by) << kBalloon[row];
            EXPECT_EQ(get(kButton[row]).y, y) << kButton[row] << " rides with its balloon";
        }
    }
};

}  // namespace

TEST(Balloons, EnteringLaunchesTenBalloonsWithOneVowelEach) {
    // First draws: a height then a vowel for each balloon in table order.
    OnBalloons g({0.0, 0.0, 0.99999, 0.99999, 0.5, 0.0, 0.5, 0.99, 0.25, 0.5,
                  0.0, 0.0, 0.99999, 0.99999, 0.5, 0.0, 0.5, 0.99, 0.25, 0.5});
    auto& b = g.b();
    const double y[] = {410, 509, 460, 460, 435, 400, 449, 425, 425, 412};
    const char* vowel[] = {"a", "i", "e", "e", "i", "a", "i", "e", "e", "i"};
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(kBalloon[row]);
        EXPECT_EQ(g.balloon(row).y, y[row]);
        EXPECT_EQ(g.get(kButton[row]).y, y[row]);
        EXPECT_EQ(std::string(1, g.shown(row)), vowel[row]);
    }
    EXPECT_EQ(b.quevocalenrojo, "a");
    EXPECT_EQ(b.vocaleENGamarillo, 1);
    EXPECT_EQ(b.quevocalenamarillo, "i");
    EXPECT_EQ(b.vocaleENGazul1, 0);
    EXPECT_EQ(b.quevocalenazul1, "e");
    EXPECT_EQ(b.quevocalennaranja1, "i");
    EXPECT_EQ(b.VOCALactual, 0);
    EXPECT_EQ(g.progress(), 1);
    EXPECT_EQ(g.get("TocoVocal").text, std::string());
    EXPECT_FALSE(g.get("ReiniciarGlobos").visible);
    EXPECT_TRUE(g.game->stage.hasTick("onEnternAVANCEdeGlobos"));
}

TEST(Balloons, TheVowelDrawFollowsTheProgressFrameAndTheColoursThreshold) {
    struct Case {
        int row;
        int frame;
        double pick;
        char vowel;
    };
    const Case cases[] = {
        // red and light blue change their pair at 36, the others at 60
        {0, 35, 0.0, 'a'}, {0, 35, 0.9, 'e'}, {0, 36, 0.0, 'e'}, {0, 36, 0.9, 'o'},
        {3, 35, 0.9, 'e'}, {3, 36, 0.0, 'e'}, {3, 36, 0.9, 'u'},
        {1, 59, 0.0, 'a'}, {1, 59, 0.9, 'i'}, {1, 60, 0.0, 'i'}, {1, 60, 0.9, 'u'},
        {2, 59, 0.0, 'e'}, {2, 59, 0.9, 'i'}, {2, 60, 0.0, 'o'}, {2, 60, 0.9, 'u'},
        {4, 36, 0.9, 'i'}, {4, 60, 0.0, 'i'}, {4, 60, 0.9, 'o'},
        // the second set draws alike
        {5, 36, 0.9, 'o'}, {7, 60, 0.0, 'o'}, {9, 1, 0.0, 'a'},
    };
    OnBalloons g;
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(kBalloon[c.row]) + " at frame " + std::to_string(c.frame));
        g.get("AparecerLetrasMC").gotoAndStop(c.frame);
        g.random.next = {0.5, c.pick};
        g.b().globosaparecer(c.row);
        EXPECT_EQ(g.shown(c.row), c.vowel);
        EXPECT_EQ(g.balloon(c.row).y, c.row < 5 ? 460 : 425);
    }
}

TEST(Balloons, TheRiseIsFourATickAndABalloonIsReplacedOnlyBelowTheTop) {
    OnBalloons g;
    for (int k = 0; k < 30; ++k) {
        auto before = g.heights();
        g.ticks(1);
        g.expectRose(before, 4);
        if (testing::Test::HasFailure()) return;
    }
    // Two balloons near the top: one reaches -50 and stays, one goes past it and is replaced,
    // and so is the first on the tick after, from -50 to -54.
    g.balloon(0).y = -46;
    g.balloon(6).y = -47;
    g.random.next = {0.0, 0.0};
    g.ticks(1);
    EXPECT_EQ(g.balloon(0).y, -50);
    EXPECT_EQ(g.balloon(6).y, 400) << "replaced at -51, at the second set's lowest start height";
    EXPECT_EQ(g.get("GloboAmarilloBT1").y, 400);
    g.random.next = {0.99999, 0.0};
    g.ticks(1);
    EXPECT_EQ(g.balloon(0).y, 509);
    EXPECT_EQ(g.shown(0), 'a');
    EXPECT_EQ(g.balloon(6).y, 396);
}

TEST(Balloons, ARightPopCountsAWrongPopChangesOnlyTheTextAndTheBalloon) {
    OnBalloons g;
    auto& b = g.b();
    // wrong: anything but a at the start
    int row = -1;
    std::vector<double> before;
    for (int t = 0; t < 400 && row < 0; ++t) {
        for (int r = 0; r < 10 && row < 0; ++r)
            if (g.shown(r) == 'e' && g.balloon(r).y < 440) {
                before = g.heights();
                if (g.pop(r)) row = r;
            }
        if (row < 0) g.ticks(1);
    }
    ASSERT_GE(row, 0);
    EXPECT_EQ(g.untimed()[0], "sound estallidoGlobo");
    EXPECT_EQ(g.count(kNo), 1u);
    EXPECT_EQ(g.count(kPraise), 0u);
    EXPECT_EQ(g.trace.size(), 2u);
    EXPECT_EQ(b.VOCALactual, 0);
    EXPECT_EQ(g.progress(), 1);
    EXPECT_EQ(g.get("TocoVocal").text, "e");
    EXPECT_GE(g.balloon(row).y, 400) << "sent back to a start height";
    EXPECT_NE(g.shown(row), '?');
    auto after = g.heights();
    after[size_t(row)] = before[size_t(row)];
    EXPECT_EQ(after, before) << "the other balloons stay where they were";

    // right: the a
    g.trace.clear();
    row = g.popVowel('a');
    ASSERT_GE(row, 0);
    EXPECT_EQ(g.untimed()[0], "sound estallidoGlobo");
    EXPECT_EQ(g.count(kPraise), 1u);
    EXPECT_EQ(g.count(kNo), 0u);
    EXPECT_EQ(b.VOCALactual, 1);
    EXPECT_EQ(g.progress(), 8);
    EXPECT_FALSE(g.get("AparecerLetrasMC").playing());
    EXPECT_EQ(g.get("TocoVocal").text, "a");
    EXPECT_GE(g.balloon(row).y, 400);
}

TEST(Balloons, TwentyRightPopsInOrderWin) {
    OnBalloons g({}, 3);
    auto& b = g.b();
    const int rest[] = {8, 10, 12, 31, 33, 35, 55, 57, 59, 80, 82, 84, 104, 106, 108};
    const int stretch[] = {13, 36, 60, 85, 115};
    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE(n);
        char v = "aeiou"[n / 4];
        g.trace.clear();
        ASSERT_GE(g.popVowel(v), 0);
        EXPECT_EQ(g.get("TocoVocal").text, std::string(1, v));
        if (n % 4 < 3) {
            EXPECT_EQ(g.progress(), rest[n / 4 * 3 + n % 4]);
            EXPECT_FALSE(g.get("AparecerLetrasMC").playing());
        } else {
            EXPECT_EQ(g.progress(), stretch[n / 4]);
            EXPECT_TRUE(g.get("AparecerLetrasMC").playing());
        }
        if (n < 19) {
            EXPECT_EQ(b.VOCALactual, n + 1);
            EXPECT_EQ(g.count(kPraise), 1u);
            EXPECT_FALSE(g.get("ReiniciarGlobos").visible);
        }
    }
    // The last pop: no praise, the win clip, the restart button, progress back to 0, still.
    EXPECT_EQ(g.count(kPraise), 0u);
    EXPECT_EQ(g.count(kNo), 0u);
    EXPECT_EQ(b.VOCALactual, 0);
    EXPECT_EQ(g.get("ChequeBienGlobosMC").frame(), 2);
    EXPECT_TRUE(g.get("ChequeBienGlobosMC").playing());
    EXPECT_TRUE(g.get("ReiniciarGlobos").visible);
    EXPECT_FALSE(g.game->stage.hasTick("onEnternAVANCEdeGlobos"));
    auto still = g.heights();
    g.ticks(60);
    EXPECT_EQ(g.heights(), still);
    EXPECT_FALSE(g.get("ChequeBienGlobosMC").playing()) << "the win comes to rest";
    EXPECT_FALSE(g.get("AparecerLetrasMC").playing());
    uint64_t calm = eng::signature(g.game->stage.root());
    g.ticks(5);
    EXPECT_EQ(eng::signature(g.game->stage.root()), calm) << "nothing moves: the screen costs nothing to show";

    // The balloons still answer as in a new game. None carries an a now (the last stage's sets
    // have none): the pop is disapproved; then one given an a counts and moves the display to 8.
    g.trace.clear();
    eng::Node& bt = g.get("GloboRojoBT");
    bt.fire(eng::Action::Press, {{bt.x, bt.y}});
    EXPECT_EQ(g.count(kNo), 1u);
    EXPECT_EQ(b.VOCALactual, 0);
    b.quevocalenrojo = "a";
    bt.fire(eng::Action::Press, {{bt.x, bt.y}});
    EXPECT_EQ(g.progress(), 8);
    EXPECT_EQ(b.VOCALactual, 1);
    EXPECT_EQ(g.count(kPraise), 1u);
    EXPECT_EQ(g.heights()[1], still[1]) << "and the rest stand still";
}

TEST(Balloons, EachStageStretchComesToRestOnTheRightSideOfTheDrawThresholds) {
    OnBalloons g;
    eng::Node& p = g.get("AparecerLetrasMC");
    struct Case {
        int from, low, high;  // the stretch comes to rest in [low, high)
    };
    for (Case c : {Case{13, 13, 36}, Case{36, 36, 60}, Case{60, 60, 80}, Case{85, 85, 104}, Case{115, 115, 1000}}) {
        SCOPED_TRACE(c.from);
        p.gotoAndPlay(c.from);
        g.ticks(48);
        EXPECT_FALSE(p.playing());
        EXPECT_GE(p.frame(), c.low);
        EXPECT_LT(p.frame(), c.high);
    }
    // The restart plays it from 1, where it stands.
    p.gotoAndPlay(1);
    g.ticks(2);
    EXPECT_EQ(p.frame(), 1);
}

TEST(Balloons, TheFourthEStartsTheIStageAndThePoppedBalloonDrawsFromIt) {
    OnBalloons g;
    auto& b = g.b();
    // Three e found: the progress display rests on 35; the red balloon carries an e.
    b.VOCALactual = 7;
    g.get("AparecerLetrasMC").gotoAndStop(35);
    g.random.next = {0.0, 0.9};
    b.globosaparecer(0);
    ASSERT_EQ(g.shown(0), 'e');
    // Pop it: its new vowel is drawn at frame 36, where red carries e or o (o with this draw).
    // The draws: the praise voice, the height, the vowel.
    g.random.next = {0.0, 0.5, 0.9};
    eng::Node& bt = g.get("GloboRojoBT");
    bt.fire(eng::Action::Press, {{bt.x, bt.y}});
    EXPECT_EQ(b.VOCALactual, 8);
    EXPECT_EQ(g.progress(), 36);
    EXPECT_EQ(g.shown(0), 'o');
    EXPECT_EQ(b.quevocalenrojo, "o");
    EXPECT_EQ(b.vocaleENGrojo, 2);
    // Balloons launched before keep their vowels; an e popped now is wrong.
    g.random.next = {0.0, 0.9};
    g.get("AparecerLetrasMC").gotoAndStop(35);
    b.globosaparecer(3);  // light blue with an e
    g.get("AparecerLetrasMC").gotoAndStop(36);
    ASSERT_EQ(g.shown(3), 'e');
    g.trace.clear();
    eng::Node& bt3 = g.get("GloboCelesteBT");
    bt3.fire(eng::Action::Press, {{bt3.x, bt3.y}});
    EXPECT_EQ(b.VOCALactual, 8);
    EXPECT_EQ(g.count(kNo), 1u);
}

TEST(Balloons, RestartKeepsTheRiseAtFourATick) {
    OnBalloons g;
    auto& b = g.b();
    ASSERT_GE(g.popVowel('a'), 0);
    // The button is shown only at a win; show it by hand to press it while the rise runs.
    g.get("ReiniciarGlobos").visible = true;
    g.tap("ReiniciarGlobos");
    EXPECT_FALSE(g.get("ReiniciarGlobos").visible);
    EXPECT_EQ(b.VOCALactual, 0);
    EXPECT_EQ(g.progress(), 1);
    EXPECT_EQ(g.get("TocoVocal").text, "a") << "the restart leaves the text alone";
    for (int row = 0; row < 10; ++row) {
        EXPECT_GE(g.balloon(row).y, 400);
        EXPECT_NE(g.shown(row), '?');
    }
    for (int k = 0; k < 10; ++k) {
        auto before = g.heights();
        g.ticks(1);
        g.expectRose(before, 4);
    }
    // Twice more, and after leaving and coming back: still 4.
    g.get("ReiniciarGlobos").visible = true;
    g.tap("ReiniciarGlobos");
    g.get("ReiniciarGlobos").visible = true;
    g.tap("ReiniciarGlobos");
    g.tap("ahomeBTGlobos");
    g.tap("globosBT");
    auto before = g.heights();
    g.ticks(1);
    g.expectRose(before, 4);
}

TEST(Balloons, RestartAfterTheWinStartsAFreshGame) {
    OnBalloons g({}, 5);
    for (int n = 0; n < 20; ++n) ASSERT_GE(g.popVowel("aeiou"[n / 4]), 0);
    g.ticks(50);
    ASSERT_TRUE(g.get("ReiniciarGlobos").visible);
    g.tap("ReiniciarGlobos");
    EXPECT_EQ(g.progress(), 1);
    EXPECT_FALSE(g.get("ReiniciarGlobos").visible);
    for (int row = 0; row < 10; ++row) EXPECT_TRUE(g.shown(row) != '?' && std::string("aei").find(g.shown(row)) != std::string::npos);
    auto before = g.heights();
    g.ticks(1);
    g.expectRose(before, 4);
    EXPECT_TRUE(g.balloon(0).playing()) << "the balloons sway again";
}

TEST(Balloons, EveryWayOutResetsTheProgressAndStopsTheRise) {
    struct Case {
        const char* button;
        const char* arrival;
    };
    for (Case c : {Case{"BTAtrascinco", "goto MatchDraw 2:3"}, Case{"BTSiguienteCinco", "goto Airplane 2:7"},
                   Case{"ahomeBTGlobos", "goto MainMenu 2:1"}}) {
        SCOPED_TRACE(c.button);
        OnBalloons g;
        ASSERT_GE(g.popVowel('a'), 0);
        ASSERT_GE(g.popVowel('a'), 0);
        g.trace.clear();
        g.tap(c.button);
        EXPECT_EQ(g.count(c.arrival), 1u);
        EXPECT_EQ(g.b().VOCALactual, 0);
        EXPECT_FALSE(g.game->stage.hasTick("onEnternAVANCEdeGlobos")) << "nothing of the balloons goes on elsewhere";
    }
}

TEST(Balloons, ComingBackStartsAFreshGameThroughTheDriver) {
    auto r = play(std::string(kToMenu) +
                  "tap globosBT\ntick 30\ntap ahomeBTGlobos\ntap globosBT\n"
                  "dump AparecerLetrasMC\ndump TocoVocal\ndump ReiniciarGlobos\ndump GloboRojo\ntick 1\ndump GloboRojo\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.dumped("AparecerLetrasMC").frame, 1) << r.text();
    EXPECT_EQ(r.dumped("TocoVocal").text, "") << r.text();
    ASSERT_TRUE(r.dumped("ReiniciarGlobos").found);
    EXPECT_FALSE(r.dumped("ReiniciarGlobos").visible);
    auto ys = r.matching("dump GloboRojo ");
    ASSERT_EQ(ys.size(), 2u);
    auto yOf = [](const std::string& l) { return vocales::test::parseDump(l).y; };
    EXPECT_GE(yOf(ys[0]), 410);
    EXPECT_LE(yOf(ys[0]), 509);
    EXPECT_EQ(yOf(ys[1]), yOf(ys[0]) - 4);
}

TEST(Balloons, ThroughTheDriverABalloonAtMinus50StaysAndAtMinus54StartsAgain) {
    // A first run finds a balloon whose start height reaches -50 exactly at 4 a tick.
    const std::string enter = std::string(kToMenu) + "tap globosBT\n";
    std::string dumps;
    for (const char* b : kBalloon) dumps += std::string("dump ") + b + "\n";
    auto first = play(enter + dumps);
    ASSERT_EQ(first.exit, 0) << first.err;
    auto yOf = [](const std::string& l) { return vocales::test::parseDump(l).y; };
    std::string name;
    double y0 = 0;
    for (const char* b : kBalloon) {
        double y = yOf(first.dump(b));
        if (int(y + 50) % 4 == 0) {
            name = b;
            y0 = y;
            break;
        }
    }
    ASSERT_FALSE(name.empty()) << "no start height on the grid of 4 with this seed";
    int k = int(y0 + 50) / 4;
    auto r = play(enter + "tick " + std::to_string(k) + "\ndump " + name + "\ntick 1\ndump " + name + "\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    auto lines = r.matching("dump " + name + " ");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(yOf(lines[0]), -50) << lines[0];
    double y = yOf(lines[1]);
    bool second = name.back() == '1';
    EXPECT_GE(y, second ? 400 : 410) << lines[1];
    EXPECT_LE(y, second ? 449 : 509) << lines[1];
}

TEST(Balloons, WildInputNeverBreaksTheGame) {
    OnBalloons g({}, 9);
    auto& b = g.b();
    // A thousand pops between two ticks, on every balloon in turn.
    for (int k = 0; k < 1000; ++k) {
        eng::Node& bt = g.get(kButton[k % 10]);
        bt.fire(eng::Action::Press, {{bt.x, bt.y}});
        ASSERT_GE(b.VOCALactual, 0);
        ASSERT_LT(b.VOCALactual, 20);
    }
    EXPECT_EQ(g.count("sound estallidoGlobo"), 1000u);
    for (int row = 0; row < 10; ++row) EXPECT_NE(g.shown(row), '?');
    // Releases with no press, presses everywhere, then the rise is still 4.
    g.game->stage.release({400, 240});
    g.game->stage.release({-50, 900});
    for (double x = 0; x < 800; x += 37) {
        g.game->stage.press({x, 300});
        g.game->stage.press({x, 200});
    }
    g.game->stage.release({400, 240});
    ASSERT_EQ(g.game->main->stage.timeline().absolute(), 57) << "still on the balloons";
    if (g.get("ReiniciarGlobos").visible) g.tap("ReiniciarGlobos");  // the pops may have won
    auto before = g.heights();
    g.ticks(1);
    g.expectRose(before, 4);
    // A press on the home button held through the leaving, released on the menu.
    auto home = eng::paintedPoint(g.get("ahomeBTGlobos"));
    g.game->stage.press(*home);
    g.ticks(3);
    g.game->stage.release({400, 240});
    EXPECT_EQ(g.game->main->stage.timeline().absolute(), 52);
    EXPECT_FALSE(g.game->stage.hasTick("onEnternAVANCEdeGlobos"));
}

TEST(Balloons, EveryBalloonRisesClearOfTheHomeBackAndNextButtons) {
    // A balloon rises through every height, so its column, swaying included, must keep out of
    // each button's width: a tap on a balloon's edge never lands on a way out.
    const char* kWaysOut[] = {"ahomeBTGlobos", "BTAtrascinco", "BTSiguienteCinco"};
    std::string script = std::string(kToMenu) + "tap SiguienteMenuBT\ntap globosBT\n";
    for (int t = 0; t < 48; t += 3) {  // one whole sway
        for (int row = 0; row < 10; ++row) script += std::string("dump ") + kBalloon[row] + "\ndump " + kButton[row] + "\n";
        script += "tick 3\n";
    }
    for (auto* b : kWaysOut) script += std::string("dump ") + b + "\n";
    auto r = play(script);
    ASSERT_EQ(r.exit, 0) << r.err;
    auto across = [](const std::string& dump) {
        eng::Rect box = vocales::test::parseDump(dump).box;
        return std::pair{box.left, box.right};
    };
    std::vector<std::pair<double, double>> buttons;
    for (auto* b : kWaysOut) buttons.push_back(across(r.dump(b)));
    size_t seen = 0;
    for (auto& line : r.trace) {
        if (line.find(" dump Globo") == std::string::npos) continue;
        ++seen;
        auto [l, rt] = across(line);
        for (size_t k = 0; k < buttons.size(); ++k)
            EXPECT_TRUE(rt < buttons[k].first || l > buttons[k].second) << line << " meets " << kWaysOut[k];
    }
    EXPECT_EQ(seen, 20u * 16u);
}

// A node the layout had at start and lost since: the handler that needs it is skipped, said
// once on standard error, and the game plays on.
TEST(Balloons, ALookupFailingInAHandlerSkipsItAndTheGamePlaysOn) {
    OnBalloons g;
    eng::Node& toco = g.get("TocoVocal");
    toco.parent()->remove(toco);
    testing::internal::CaptureStderr();
    for (int pop = 0; pop < 2; ++pop) {
        eng::Node& bt = g.get("GloboRojoBT");
        double before = g.balloon(0).y;
        bt.fire(eng::Action::Press, {{bt.x, bt.y}});
        // what came before the lookup ran, the rest of the handler (a new launch) did not
        EXPECT_EQ(g.balloon(0).y, before);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "vocales: engine fault: the Balloons screen has no \"TocoVocal\" (handler onTouchGloboRojo skipped)\n");
    EXPECT_EQ(g.count("sound estallidoGlobo"), 2u);
    // the rise goes on, and the way home still leads to the menu
    double y = g.balloon(1).y;
    g.ticks(3);
    EXPECT_EQ(g.balloon(1).y, y - 3 * g.b().YspeedGlobos);
    g.tap("ahomeBTGlobos");
    EXPECT_TRUE(g.game->main->showing(vocales::Screen::MainMenu));
}
