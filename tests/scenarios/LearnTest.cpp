// SPDX-License-Identifier: GPL-3.0-or-later
// The Learn screen: a card plays its vowel's segment; a vowel counts as seen only once its
// segment reaches its mark frame; the win comes at a check frame once all five are seen.
#include "Harness.hpp"
#include "app/Game.hpp"
#include "engine/draw/Render.hpp"

using vocales::test::freshDir;
using vocales::test::kToMenu;
using vocales::test::play;

namespace {

// The game in process, on the Learn screen, so the seen flags can be read between ticks.
struct OnLearn : vocales::test::Live {
    // The base constructor only builds the game, so openFromMenu has to start it and walk to
    // Learn. No draws are queued, so all randomness comes from the seeded stream.
    OnLearn() : Live(freshDir("learn")) { openFromMenu("AprenderBT"); }
    vocales::Learn& learn() { return game->main->learn; }
    // The order a, e, i, o, u matches kSegs, so one index serves both a card and its flag.
    // Reordering either breaks the tests that share it.
    std::array<bool, 5> seen() {
        auto& l = learn();
        return {l.AprenderA, l.AprenderE, l.AprenderI, l.AprenderO, l.AprenderU};
    }
    bool winPlaying() { return get("GANOAprenderMC").playing(); }
};

// Frames of one vowel's segment on AnimacionesMC: a tap jumps to `start`, the flag is set at
// `mark`, and the win is decided at `check`. `back` is one past `check` and is never read as a
// frame: the tick that would reach it lands on frame 1.
struct Seg {
    const char* card;
    int start, mark, check, back;
};
// Differences between these frames are the tick counts used below. For a, 41 - 2 = 39 ticks after
// the tap reach the mark, and 76 - 2 = 74 bring the animation back to rest.
constexpr Seg kSegs[] = {{"AaprenderBT", 2, 41, 75, 76},
                         {"EaprenderBT", 198, 218, 254, 255},
                         {"IaprenderBT", 300, 324, 373, 374},
                         {"OaprenderBT", 400, 423, 471, 472},
                         {"UaprenderBT", 500, 524, 561, 562}};

}  // namespace

TEST(Learn, EachCardPlaysItsSegmentMarksItsVowelAndComesBackToRest) {
    for (size_t v = 0; v < 5; ++v) {
        const Seg& s = kSegs[v];
        SCOPED_TRACE(s.card);
        OnLearn g;
        eng::Node& anim = g.get("AnimacionesMC");
        EXPECT_EQ(anim.frame(), 1);
        EXPECT_FALSE(anim.playing());
        g.tap(s.card);
        EXPECT_EQ(anim.frame(), s.start);
        EXPECT_TRUE(anim.playing());
        // The tap itself already shows the start frame, so for a 41 - 2 - 1 = 38 ticks stop at
        // frame 40, just short of the mark.
        g.ticks(s.mark - s.start - 1);
        EXPECT_FALSE(g.seen()[v]) << "one frame before the mark";
        g.ticks(1);
        EXPECT_EQ(anim.frame(), s.mark);
        std::array<bool, 5> only{};
        only[v] = true;
        // Comparing the whole array also proves that no other vowel was marked along the way.
        EXPECT_EQ(g.seen(), only);
        g.ticks(s.back - s.mark);
        EXPECT_EQ(anim.frame(), 1);
        EXPECT_FALSE(anim.playing());
        EXPECT_FALSE(g.winPlaying());
        // The extra ticks show that frame 1 is a real stop and the segment does not start over.
        g.ticks(30);
        EXPECT_EQ(anim.frame(), 1);
    }
}

TEST(Learn, AllFiveSeenWinAtTheCheckFrameAndTheFlagsClear) {
    OnLearn g;
    const int order[] = {3, 0, 4, 1, 2};  // any order will do
    for (int k = 0; k < 5; ++k) {
        const Seg& s = kSegs[order[k]];
        g.tap(s.card);
        // Stops one frame short of the check: for o, 471 - 400 - 1 = 70 ticks reach frame 470. The
        // next tick decides the win, which must come on the fifth card and no sooner.
        g.ticks(s.check - s.start - 1);
        EXPECT_FALSE(g.winPlaying()) << s.card;
        g.ticks(1);
        EXPECT_EQ(g.winPlaying(), k == 4) << s.card;
        // One tick, since `back` is `check` + 1; it returns the animation to rest before the next
        // card is tapped.
        g.ticks(s.back - s.check);
    }
    EXPECT_EQ(g.seen(), (std::array<bool, 5>{}));
    // the win is short and comes to rest by itself
    eng::Node& win = g.get("GANOAprenderMC");
    g.ticks(47);
    EXPECT_FALSE(win.playing());
    EXPECT_EQ(win.frame(), 44);
    EXPECT_FALSE(eng::paintedPoint(win)) << "the rest frame shows nothing";
}

// Each press may interrupt the one before it, so its tick count says how far that segment got. For
// a, 38 ticks end at frame 40, unmarked, and 39 at frame 41, marked. Two presses of 30 would pass
// the mark if they added up, but each restarts at frame 2 and ends at 32. In the last two cases a
// stops at frame 74, then at 75, where the win starts and the flags clear in the same tick.
TEST(Learn, CutOffSegmentsCountOnlyWhereTheyReachedTheirFrames) {
    struct Press {
        int seg;
        int ticks;  // after the press
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
        std::array<bool, 5> seen;
        bool win;
    } cases[] = {
        {"a cut off before its mark", {{0, 38}, {1, 5}}, {false, false, false, false, false}, false},
        {"a cut off just after its mark", {{0, 39}, {1, 5}}, {true, false, false, false, false}, false},
        {"the same card again restarts it", {{0, 30}, {0, 30}}, {false, false, false, false, false}, false},
        {"seeing a vowel twice counts once", {{2, 74}, {2, 74}}, {false, false, true, false, false}, false},
        // u is marked and cut off before its check: the win comes at a's check frame
        {"the win waits for the next check frame",
         {{1, 57}, {2, 74}, {3, 72}, {4, 30}, {0, 72}},
         {true, true, true, true, true},
         false},
        {"... and comes there", {{1, 57}, {2, 74}, {3, 72}, {4, 30}, {0, 73}}, {false, false, false, false, false}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnLearn g;
        for (auto& p : c.presses) {
            g.tap(kSegs[p.seg].card);
            g.ticks(p.ticks);
        }
        EXPECT_EQ(g.seen(), c.seen);
        EXPECT_EQ(g.winPlaying(), c.win);
    }
}

TEST(Learn, TheIntroductionPlaysUntilTheFirstCardThenRests) {
    OnLearn g;
    eng::Node& cloud = g.get("EnsenaNuve");
    eng::Node& hand = g.get("indicacionunoMC");
    g.ticks(200);  // long enough to go round: they keep playing as placed
    EXPECT_TRUE(cloud.playing());
    EXPECT_TRUE(hand.playing());
    g.tap("IaprenderBT");
    g.ticks(100);
    EXPECT_EQ(cloud.frame(), 159);
    EXPECT_EQ(hand.frame(), 216);
    EXPECT_FALSE(cloud.playing());
    EXPECT_FALSE(hand.playing());
    // and every card can be pressed while they play: they never cover a card
    OnLearn fresh;
    // Samples every third tick of a second game in which no card has been tapped, so the
    // introduction is still running.
    for (int t = 0; t < 220; t += 3) {
        for (auto& s : kSegs) {
            auto p = eng::paintedPoint(fresh.get(s.card));
            ASSERT_TRUE(p);
            // The topmost node may be a part inside the card, so the walk climbs its parents. It
            // ends at null when the card is not among them, which means something else covers the
            // point.
            eng::Node* top = eng::topPaintedAt(fresh.game->stage.root(), *p);
            while (top && top != &fresh.get(s.card)) top = top->parent();
            EXPECT_TRUE(top) << s.card << " covered at tick " << t;
        }
        fresh.ticks(3);
    }
}

TEST(Learn, SeenVowelsNeverCarryOverToTheNextVisit) {
    struct Case {
        const char* leave;
        const char* back;  // taps that return to Learn
    } cases[] = {
        {"BTSiguiente", "tap BTAtrastres\n"},
        {"BTAtras", "tap AprenderBT\n"},
        {"ahomeBT", "tap AprenderBT\n"},
        {"nuevaPracticaBT", "tap BTAtrasMarco\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.leave);
        OnLearn g;
        for (int v = 0; v < 4; ++v) {
            g.tap(kSegs[v].card);
            // Lets each segment run to its end, so the screen is left at rest with four flags set.
            g.ticks(kSegs[v].back - kSegs[v].start);
        }
        EXPECT_EQ(g.seen(), (std::array<bool, 5>{true, true, true, true, false}));
        g.tap(c.leave);
        std::string back = c.back;
        // Strips the leading "tap " and the closing newline, five characters in all: "tap
        // AprenderBT\n" gives "AprenderBT".
        g.tap(back.substr(4, back.size() - 5));
        EXPECT_EQ(g.seen(), (std::array<bool, 5>{}));
        // so u alone does not win
        g.tap("UaprenderBT");
        // 562 - 500 = 62 ticks carry u through its check at 561. Had the four earlier flags
        // survived, the win would have started one tick ago and still be playing.
        g.ticks(62);
        EXPECT_FALSE(g.winPlaying());
    }
}

TEST(Learn, EachSegmentSaysItsVowelThenItsWordAndTheDriverSeesTheWin) {
    struct Said {
        const char* vowel;
        const char* word;
    };
    const Said said[] = {{"ASonido", "AvionSonido"},
                         {"ESonido", "EstrellaSonido"},
                         {"ISonido", "IslaSonido"},
                         {"OSonido", "OsoSonido"},
                         {"USonido", "UvasSonido"}};
    std::string script = std::string(kToMenu) + "tap AprenderBT\necho in\n";
    for (auto& s : kSegs) script += std::string("tap ") + s.card + "\ntick " + std::to_string(s.back - s.start) + "\n";
    script += "dump GANOAprenderMC\n";
    auto r = play(script);
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(r.dumped("GANOAprenderMC").playing) << r.dump("GANOAprenderMC");
    // The echo marks where Learn begins in the trace, so sounds from the earlier screens are not
    // counted.
    auto in = r.index("@25 echo in");
    ASSERT_TRUE(in);
    // The vowel as its letter pops up, the word once it is written under the picture.
    std::vector<std::string> heard, expected;
    for (size_t i = *in + 1; i < r.trace.size(); ++i)
        if (r.trace[i].find(" sound ") != std::string::npos) heard.push_back(r.trace[i]);
    // The game clock at each tap, 25 for the first. The vowel is due 1 tick later and the word 22
    // later; a's segment lasts 74 ticks, so e is tapped at 99 and heard at 100 and 121.
    int tapped = 25;
    for (size_t v = 0; v < 5; ++v) {
        const Seg& s = kSegs[v];
        expected.push_back("@" + std::to_string(tapped + 1) + " sound " + said[v].vowel);
        expected.push_back("@" + std::to_string(tapped + 22) + " sound " + said[v].word);
        tapped += s.back - s.start;
    }
    EXPECT_EQ(heard, expected);
}

TEST(Learn, ACardPressedAgainSaysItsVowelAgainAndACutOffWordIsNeverSaid) {
    // The presses fall at ticks 25, 35 and 45. The words of the first two would be due at 47 and
    // 57, but each segment is cut off after 10 ticks. The last one runs through, so its word comes
    // at 45 + 22 = 67.
    auto r = play(std::string(kToMenu) + "tap AprenderBT\ntap AaprenderBT\ntick 10\ntap AaprenderBT\ntick 10\n"
                  "tap OaprenderBT\ntick 74\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.matching(" sound "), (std::vector<std::string>{"@26 sound ASonido", "@36 sound ASonido",
                                                                "@46 sound OSonido", "@67 sound OsoSonido"}));
}
