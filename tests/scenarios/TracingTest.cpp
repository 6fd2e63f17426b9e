// SPDX-License-Identifier: GPL-3.0-or-later
// Letter tracing through the driver: checkpoints touched along the letters, approvals, the win,
// erase all, every way out, the styles, and the touch that opens a drawing screen.
#include <cmath>
#include <map>

#include "Harness.hpp"
#include "engine/draw/Render.hpp"
#include "screens/drawing/TracingCheckpoints.hpp"

using vocales::CheckpointSet;
using vocales::kCheckpointSets;
using vocales::test::dumpField;
using vocales::test::Live;
using vocales::test::play;
using vocales::test::Run;

namespace {

// Drives the tracing screen with strokes built from checkpoint positions the game itself reports,
// and judges the result by sounds, dumps and progress flags. In the scripted tests, checkpoints
// reads the positions from dumps, stroke and movesTo turn them into press, move and release lines,
// and praises and dumpField read the trace that play returns. Where a script cannot reach, a test
// holds a Live game and works on its nodes, stage and flags directly. Styles count from 1 and
// vowels from 0, and both index the name tables, so the order of those tables matters.
struct P {
    double x, y;
};

// Indexed by style - 1, so style 2 is moldeMayusculaBT.
const char* kStyleButtons[] = {"cartaMinusculaBT", "moldeMayusculaBT", "MoldeMinusculaBT", "cartaMayusculaBT"};
// Indexed by vowel, 0 for A; the letter also completes the name of the letter body, as in letraA.
const char* kVowelLetters[] = {"A", "E", "I", "O", "U"};

// Tick 25 is when the style screen appears; the style button then leads to the menu, where
// DibujaBT opens tracing. style must be 1 to 4, as it indexes the table unchecked.
std::string toTracing(int style) { return std::string("tick 25\ntap ") + kStyleButtons[style - 1] + "\ntap DibujaBT\n"; }

// value() throws when the parsed dump holds no point, so a checkpoint without one stops the test
// instead of passing for 0,0.
P pointOf(const std::string& dump) {
    eng::Point p = vocales::test::parseDump(dump).point.value();
    return {p.x, p.y};
}

// Linear search by style and vowel. The reference points into the table itself, so callers may
// keep it; a pair that is not there throws.
const CheckpointSet& setOf(int style, int vowel) {
    for (auto& s : kCheckpointSets)
        if (s.style == style && s.vowel == vowel) return s;
    throw std::logic_error("no such set");
}

// The background is part of the path because the four styles keep their own nodes side by side:
// style 2 with child PIAMM1 gives FondosparaPractica.FondoMoldeMayus.PIAMM1.
std::string pathOf(const CheckpointSet& s, const std::string& child) {
    return std::string("FondosparaPractica.") + s.background + "." + child;
}

// Where the checkpoints of a set stand, in number order (read once per style).
std::vector<P> checkpoints(int style, int vowel) {
    // Static, so it outlives a single test: the first request for a style plays one game that
    // dumps all five vowels, and later requests for that style play none.
    static std::map<int, std::map<int, std::vector<P>>> cache;
    if (!cache.count(style)) {
        std::string s = toTracing(style);
        for (int v = 0; v < 5; ++v)
            for (int k = 1; k <= setOf(style, v).count; ++k)
                s += "dump " + pathOf(setOf(style, v), checkpointName(setOf(style, v), k)) + "\n";
        // The loops below walk the same sets in the same order as the script was built, so
        // checkpoint k lands at index k - 1.
        auto r = play(s);
        for (int v = 0; v < 5; ++v)
            for (int k = 1; k <= setOf(style, v).count; ++k)
                cache[style][v].push_back(pointOf(r.dump(pathOf(setOf(style, v), checkpointName(setOf(style, v), k)))));
    }
    return cache[style][vowel];
}

// Stream output keeps six significant digits and drops trailing zeros: 180 is written "180" and
// 123.456789 becomes "123.457".
std::string num(double v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

// Moves from a to b in steps of at most 6 stage pixels.
std::string movesTo(P a, P b) {
    std::string s;
    // A distance of 20 gives ceil(20 / 6) = 4 steps of 5 pixels. When a and b are the same point
    // the distance is 0, and max still yields one move onto b.
    int n = std::max(1, int(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / 6)));
    // Starting at 1 leaves out a, where the pen already is; the last step, i == n, lands on b.
    for (int i = 1; i <= n; ++i) s += "move " + num(a.x + (b.x - a.x) * i / n) + " " + num(a.y + (b.y - a.y) * i / n) + "\n";
    return s;
}

// One stroke through the points, in order.
std::string stroke(const std::vector<P>& pts) {
    // The move onto the first point is needed because a press alone touches no checkpoint; without
    // it the first one would be missed and the letter never approved. pts must hold at least one
    // point.
    std::string s = "press " + num(pts[0].x) + " " + num(pts[0].y) + "\nmove " + num(pts[0].x) + " " + num(pts[0].y) + "\n";
    for (size_t i = 1; i < pts.size(); ++i) s += movesTo(pts[i - 1], pts[i]);
    return s + "release " + num(pts.back().x) + " " + num(pts.back().y) + "\n";
}

std::string traceLetter(int style, int vowel) { return stroke(checkpoints(style, vowel)); }

// Each trace line adds 0 or 1, whichever of the three praise sounds it names.
size_t praises(const Run& r) {
    size_t n = 0;
    for (auto& l : r.trace)
        n += l.find(" sound MuyBien") != std::string::npos || l.find(" sound Genial") != std::string::npos ||
             l.find(" sound Bienvoz") != std::string::npos;
    return n;
}
// Counts every sound, praises included. When a test expects the same number from both, it proves
// that nothing but praise was heard.
size_t sounds(const Run& r) { return r.matching(" sound ").size(); }

// The instruction clips and letter bodies of a style.
std::string dumpInstructions(int style) {
    // Two dumps per vowel, the instruction before the letter body, in vowel order; tests that
    // split the matches by index rely on that order.
    std::string s;
    for (int v = 0; v < 5; ++v)
        s += "dump " + pathOf(setOf(style, v), setOf(style, v).instruction) + "\ndump " +
             pathOf(setOf(style, v), std::string("letra") + kVowelLetters[v]) + "\n";
    return s;
}
// One character per vowel, A to U, 1 where the instruction is still visible. With a and e approved
// the result is "00111".
std::string instructionsShown(const Run& r, int style) {
    std::string s;
    for (int v = 0; v < 5; ++v) s += dumpField(r.dump(pathOf(setOf(style, v), setOf(style, v).instruction)), "visible");
    return s;
}

}  // namespace

// Tracing a letter along its strokes approves it once; half of it approves nothing.
TEST(Tracing, EachLetterOfEachStyleIsApprovedOnceWhenTracedWhole) {
    // Four styles by five vowels, each in a fresh game, so no approval leaks from one letter to
    // the next.
    for (int style = 1; style <= 4; ++style)
        for (int v = 0; v < 5; ++v) {
            auto cps = checkpoints(style, v);
            // Integer division rounds down: of five checkpoints, two are traced, and of twelve,
            // six.
            std::vector<P> half(cps.begin(), cps.begin() + long(cps.size() / 2));
            const CheckpointSet& set = setOf(style, v);
            std::string why = std::string(set.background) + " " + kVowelLetters[v];
            // Half the letter, then the whole, then the whole again, with echoes as landmarks in
            // the trace and a dump of the state after each of the first two. The last trace comes
            // after both dumps, so only the sound counts can show an effect of it.
            auto r = play(toTracing(style) + stroke(half) + "echo half\n" + dumpInstructions(style) +
                          traceLetter(style, v) + "echo once\n" + dumpInstructions(style) + traceLetter(style, v) +
                          "tick 2\n");
            ASSERT_EQ(r.exit, 0) << why << ": " << r.err;
            auto halfway = r.index("@25 echo half"), once = r.index("@25 echo once");
            ASSERT_TRUE(halfway && once) << why;
            size_t before = 0;
            // Looks only at lines before the first echo, which is when half the letter had been
            // traced.
            for (size_t i = 0; i < *halfway; ++i) before += r.trace[i].find(" sound ") != std::string::npos;
            EXPECT_EQ(before, 0u) << why << ": half the letter approves nothing";
            EXPECT_EQ(praises(r), 1u) << why << ": one praise, and none for tracing it again";
            // Equal to the praise count, so no other sound was played in the whole run.
            EXPECT_EQ(sounds(r), 1u) << why;
            // The script dumped each instruction twice: index 0 is after the half, index 1 after
            // the approval.
            auto shown = r.matching("dump " + pathOf(set, set.instruction));
            ASSERT_EQ(shown.size(), 2u);
            EXPECT_EQ(dumpField(shown[0], "visible"), "1") << why;
            EXPECT_EQ(dumpField(shown[1], "visible"), "0") << why << ": the approval hides its instruction";
            auto letter = r.matching("dump " + pathOf(set, std::string("letra") + kVowelLetters[v]));
            ASSERT_EQ(letter.size(), 2u);
            EXPECT_EQ(dumpField(letter[0], "tint"), "none") << why;
            EXPECT_EQ(dumpField(letter[1], "tint"), "5cc26b") << why << ": and turns the letter green";
        }
}

TEST(Tracing, TheFifthApprovalStartsTheWinWithItsPraiseAlone) {
    const int style = 2;
    std::string four;
    // u, i, a and o, out of alphabetical order, leave e as the fifth. The win therefore cannot
    // depend on the letters being traced from a to u.
    for (int v : {4, 2, 0, 3}) four += traceLetter(style, v);
    // The three dumps of the win are taken before the fifth letter, right after it, and 60 ticks
    // later, when it must have stopped. e is then traced once more to show that a finished letter
    // stays silent after the win.
    auto r = play(toTracing(style) + four + "dump GANOPracticaMC\necho fifth\n" + traceLetter(style, 1) + "echo won\n" +
                  "dump GANOPracticaMC\ntick 60\ndump GANOPracticaMC\n" + traceLetter(style, 1) + "tick 1\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    auto wins = r.matching("dump GANOPracticaMC");
    ASSERT_EQ(wins.size(), 3u);
    EXPECT_EQ(dumpField(wins[0], "frame"), "1") << "four letters do not win";
    // Frame and playing joined: "21" is frame 2 and playing 1, the win just started.
    EXPECT_EQ(dumpField(wins[1], "frame") + dumpField(wins[1], "playing"), "21");
    EXPECT_EQ(dumpField(wins[2], "playing"), "0") << "the win comes to rest";
    EXPECT_NE(dumpField(wins[2], "frame"), "1");
    auto fifth = r.index("@25 echo fifth"), won = r.index("@25 echo won");
    ASSERT_TRUE(fifth && won);
    std::vector<std::string> after;
    // The stroke's own volume lines are expected and left out; whatever else lies between the two
    // echoes has to be the praise.
    for (size_t i = *fifth + 1; i < *won; ++i)
        if (r.trace[i].find(" volume ") == std::string::npos) after.push_back(r.trace[i]);
    ASSERT_EQ(after.size(), 1u) << "the fifth letter's praise and nothing else: " << r.text();
    // Still five after e was traced a second time, so the win did not open the letter for another
    // praise.
    EXPECT_EQ(praises(r), 5u);
    EXPECT_EQ(sounds(r), 5u);
}

// Only moves touch: a press and a release on a checkpoint leave it untouched.
TEST(Tracing, ATapOnACheckpointTouchesNothing) {
    const int style = 2, i = 2;  // the print capital I: five checkpoints
    auto cps = checkpoints(style, i);
    std::string taps;
    for (P p : cps) taps += "tap " + num(p.x) + " " + num(p.y) + "\n";
    // The finger goes down on the first checkpoint and comes up far away with no move between,
    // which must not count as touching it either.
    taps += "press " + num(cps[0].x) + " " + num(cps[0].y) + "\nrelease 700 300\n";
    // Leaves out the first checkpoint, so the stroke that follows touches four of the five and the
    // approval hangs on that one alone.
    std::vector<P> rest(cps.begin() + 1, cps.end());
    // The tap by name goes through the driver's lookup of PIIMM1 rather than through coordinates,
    // and must touch as little as the others.
    auto r = play(toTracing(style) + taps + "tap " + pathOf(setOf(style, i), "PIIMM1") + "\n" + stroke(rest));
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(praises(r), 0u) << "the first checkpoint was only ever tapped";
    // movesTo with equal ends gives one move with no press held; the stroke after it presses and
    // moves on the same spot. Together they may bring one praise, not two.
    auto done = play(toTracing(style) + taps + stroke(rest) + movesTo(cps[0], cps[0]) + stroke({cps[0], cps[0]}));
    EXPECT_EQ(praises(done), 1u) << "a move onto it is what touches it";
}

TEST(Tracing, OneStrokeAcrossTwoLettersApprovesBoth) {
    const int style = 3;
    auto a = checkpoints(style, 0), e = checkpoints(style, 1);
    std::vector<P> both = e;
    // a's points follow e's in one list, so stroke walks from the last checkpoint of e to the
    // first of a without lifting the finger.
    both.insert(both.end(), a.begin(), a.end());
    auto r = play(toTracing(style) + stroke(both) + dumpInstructions(style));
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(praises(r), 2u);
    EXPECT_EQ(instructionsShown(r, style), "00111");
}

// A single move can complete two letters: both are approved, each with its praise, and with the
// three others approved already the win starts.
TEST(Tracing, OneMoveCanApproveTwoLetters) {
    Live live;
    auto& g = *live.game;
    live.openFromMenu("DibujaBT");
    auto& progress = g.main->tracing.progress;
    // everything touched but the last checkpoint of a and of e; put those two on one spot
    for (size_t i = 0; i < kCheckpointSets.size(); ++i)
        if (kCheckpointSets[i].style == 2)
            for (int k = 1; k <= kCheckpointSets[i].count; ++k) progress.touchedFlag(i, k) = true;
    const auto& a = setOf(2, 0);
    const auto& e = setOf(2, 1);
    *progress.flag(touchedFlagName(a, a.count)) = false;
    *progress.flag(touchedFlagName(e, e.count)) = false;
    // For i, o and u both the flag ending in Aprobar and the set's own approved flag are raised,
    // so that a and e are the only letters left.
    for (const char* f : {"IpracticaAprobar", "OpracticaAprobar", "UpracticaAprobar"}) *progress.flag(f) = true;
    for (auto* s : {&setOf(2, 2), &setOf(2, 3), &setOf(2, 4)}) *progress.flag(approvedFlagName(*s)) = true;
    eng::Node* lastE = g.main->find(pathOf(e, checkpointName(e, e.count)));
    eng::Node* lastA = g.main->find(pathOf(a, checkpointName(a, a.count)));
    // With the last checkpoint of e moved onto that of a, a single move reaches both.
    lastE->x = lastA->x;
    lastE->y = lastA->y;
    eng::Point at{lastA->x, lastA->y};
    // The press lands two pixels to the side, and the trace is cleared after it, so what is heard
    // next comes from the one move.
    g.stage.press({at.x - 2, at.y});
    live.trace.clear();
    g.stage.move(at);
    std::vector<std::string> heard;
    for (auto& l : live.trace)
        if (l.find(" sound ") != std::string::npos) heard.push_back(l);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_TRUE(*progress.flag(approvedFlagName(a)) && *progress.flag(approvedFlagName(e)));
    // Frame 2 is where the win starts; both approvals had to be counted within the same move.
    EXPECT_EQ(g.main->find("GANOPracticaMC")->frame(), 2);
}

TEST(Tracing, EraseAllAfterThreeApprovalsStartsEveryLetterAgain) {
    const int style = 1;
    // Vowels 0, 2 and 4 are a, i and u; e and o stay untraced until after the erase.
    std::string three = traceLetter(style, 0) + traceLetter(style, 2) + traceLetter(style, 4);
    // The win is dumped three times: after the erase, after e and o, and after a, i and u are
    // traced anew. If the erase kept the first three approvals, the second dump would already show
    // the win.
    auto r = play(toTracing(style) + three + dumpInstructions(style) + "tap eraseAllBtnDib\n" + "tick 1\n" +
                  dumpInstructions(style) + "dump shapesDib\ndump GANOPracticaMC\n" + traceLetter(style, 1) +
                  traceLetter(style, 3) + "dump GANOPracticaMC\necho again\n" + three + "dump GANOPracticaMC\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    // The text is a common beginning of the five instruction paths, so each of the two rounds of
    // dumps gives five matches: 0 to 4 from before the erase, 5 to 9 from after it.
    auto shown = r.matching("dump FondosparaPractica.FondoCartaMinus.Instruccion");
    ASSERT_EQ(shown.size(), 10u);
    std::string before, after;
    for (int v = 0; v < 5; ++v) before += dumpField(shown[size_t(v)], "visible"), after += dumpField(shown[size_t(5 + v)], "visible");
    // The zeros are a, i and u, whose approval hid the instruction.
    EXPECT_EQ(before, "01010");
    EXPECT_EQ(after, "11111") << "the instructions show again";
    auto letters = r.matching("dump FondosparaPractica.FondoCartaMinus.letra");
    ASSERT_EQ(letters.size(), 10u);
    for (int v = 0; v < 5; ++v) {
        // Odd vowels are e and o, not yet traced, so before the erase only the even ones are
        // green.
        EXPECT_EQ(dumpField(letters[size_t(v)], "tint"), v % 2 ? "none" : "5cc26b") << kVowelLetters[v];
        EXPECT_EQ(dumpField(letters[size_t(5 + v)], "tint"), "none") << kVowelLetters[v] << " is to trace again";
    }
    EXPECT_EQ(dumpField(r.dump("shapesDib"), "point"), "none") << "the lines are gone";
    auto wins = r.matching("dump GANOPracticaMC");
    ASSERT_EQ(wins.size(), 3u);
    EXPECT_EQ(dumpField(wins[1], "frame"), "1") << "e and o alone do not win: a, i and u must be traced again";
    EXPECT_EQ(dumpField(wins[2], "frame") + dumpField(wins[2], "playing"), "21");
    // Three praises before the erase, two for e and o, and three more for the letters traced
    // again.
    EXPECT_EQ(praises(r), 8u);
}

// Erase all leaves the win where it is; a second full win plays it from frame 2 again.
TEST(Tracing, ASecondFullWinAfterEraseAllPlaysTheWinAgain) {
    const int style = 4;
    std::string all;
    for (int v = 0; v < 5; ++v) all += traceLetter(style, v);
    // The 60 ticks let the first win come to rest. The second dump follows the last stroke without
    // a tick, which catches the win at its starting frame.
    auto r = play(toTracing(style) + all + "tick 60\ntap eraseAllBtnDib\ndump GANOPracticaMC\n" + all +
                  "dump GANOPracticaMC\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    auto wins = r.matching("dump GANOPracticaMC");
    ASSERT_EQ(wins.size(), 2u);
    EXPECT_EQ(dumpField(wins[0], "playing"), "0");
    EXPECT_NE(dumpField(wins[0], "frame"), "1") << "erase all does not touch the win";
    EXPECT_EQ(dumpField(wins[0], "point"), "none") << "but the win at rest shows nothing: the erased sheet keeps no stars";
    EXPECT_EQ(dumpField(wins[1], "frame") + dumpField(wins[1], "playing"), "21");
    // Five letters in each of two rounds; had the erase left an approval standing, that letter
    // would be silent the second time and the count lower.
    EXPECT_EQ(praises(r), 10u);
}

TEST(Tracing, EveryWayOutResetsTheProgressTheLinesAndThePen) {
    // button is the way out, to the trace text of the screen it leads to, and back the script line
    // that returns from there to tracing.
    struct Case {
        const char* button;
        const char* to;
        const char* back;
    } cases[] = {
        {"BTAtrascuatro", "goto Coloring", "tap BTSiguientedos\n"},
        {"BTSiguientetres", "goto MatchDraw", "tap BTAtrasdos\n"},
        {"ahomeBTTrazo", "goto MainMenu", "tap DibujaBT\n"},
    };
    const int style = 2;
    auto e = checkpoints(style, 1);
    // e is cut after its sixth checkpoint. If leaving kept the first half, tracing only the second
    // half on return would complete the letter and be heard.
    std::vector<P> firstHalf(e.begin(), e.begin() + 6), secondHalf(e.begin() + 6, e.end());
    for (auto& c : cases) {
        // a approved, half of e traced, and a stroke still running when the button is pressed
        auto r = play(toTracing(style) + traceLetter(style, 0) + stroke(firstHalf) + "press 300 250\nmove 320 260\n" +
                      "press " + c.button + "\nmove 400 300\nrelease 400 300\n" + c.back + "dump PuntoMC\n" +
                      "dump PuntodeToque\ndump shapesDib\n" + dumpInstructions(style) + "echo back\n" + stroke(secondHalf) +
                      "echo half\n" + traceLetter(style, 0));
        ASSERT_EQ(r.exit, 0) << c.button << ": " << r.err;
        ASSERT_FALSE(r.matching(c.to).empty()) << c.button;
        EXPECT_EQ(dumpField(r.dump("PuntoMC"), "x") + "," + dumpField(r.dump("PuntoMC"), "y"), "1100,650") << c.button;
        EXPECT_EQ(dumpField(r.dump("PuntodeToque"), "x") + "," + dumpField(r.dump("PuntodeToque"), "y"), "1100,650") << c.button;
        EXPECT_EQ(dumpField(r.dump("shapesDib"), "point"), "none") << c.button;
        EXPECT_EQ(instructionsShown(r, style), "11111") << c.button;
        auto back = r.index("@25 echo back"), half = r.index("@25 echo half");
        ASSERT_TRUE(back && half);
        size_t heard = 0;
        // Counts sounds between the two echoes, while only the second half of e is being traced.
        for (size_t i = *back; i < *half; ++i) heard += r.trace[i].find(" sound ") != std::string::npos;
        EXPECT_EQ(heard, 0u) << c.button << ": the first half of e was forgotten";
        // One praise for a before leaving and one after coming back; a kept approval would make it
        // 1.
        EXPECT_EQ(praises(r), 2u) << c.button << ": a is approved again";
    }
}

// Only the shown style's checkpoints count, though the hidden backgrounds hold theirs; a new
// style on the next visit has its own sets, with nothing carried over.
TEST(Tracing, OnlyTheChosenStylesCheckpointsAreTested) {
    Live live;
    auto& g = *live.game;
    g.start();
    live.ticks(25);
    // A lambda returning void, as ASSERT_NE needs. A failed assertion leaves only the lambda, and
    // the test itself goes on.
    auto traceAll = [&] {
        // every checkpoint of every style, in one stroke
        bool first = true;
        for (auto& s : kCheckpointSets)
            for (int k = 1; k <= s.count; ++k) {
                eng::Node* cp = g.main->find(pathOf(s, checkpointName(s, k)));
                ASSERT_NE(cp, nullptr);
                eng::Point p{cp->x, cp->y};
                if (first) g.stage.press(p);
                first = false;
                // Jumps straight from one checkpoint to the next with no steps between, as landing
                // on each is all that is needed here.
                g.stage.move(p);
            }
        g.stage.release({400, 240});
    };
    auto& progress = g.main->tracing.progress;
    // Adds up the raised flags of one style: one for each touched checkpoint and one for each
    // approved set. A style traced whole gives its number of checkpoints plus five.
    auto styleFlags = [&](int style) {
        int n = 0;
        for (auto& s : kCheckpointSets) {
            if (s.style != style) continue;
            for (int k = 1; k <= s.count; ++k) n += *progress.flag(touchedFlagName(s, k));
            n += *progress.flag(approvedFlagName(s));
        }
        return n;
    };
    live.tap("cartaMayusculaBT");
    live.tap("DibujaBT");
    EXPECT_TRUE(g.main->find("FondosparaPractica.FondoCartaMayus")->shown());
    EXPECT_FALSE(g.main->find("FondosparaPractica.FondoMoldeMayus")->shown());
    traceAll();
    // 47 checkpoints and five approvals, though the stroke passed over the checkpoints of all four
    // styles.
    EXPECT_EQ(styleFlags(4), 47 + 5) << "every checkpoint and set of the joined-up capitals";
    for (int other : {1, 2, 3}) EXPECT_EQ(styleFlags(other), 0) << "style " << other;

    // home, a new style, back: the print capitals, all to trace
    live.tap("ahomeBTTrazo");
    EXPECT_FALSE(progress.anySet()) << "the way out reset everything";
    live.tap("tipodetextBT");
    live.tap("moldeMayusculaBT");
    live.tap("DibujaBT");
    EXPECT_TRUE(g.main->find("FondosparaPractica.FondoMoldeMayus")->shown());
    EXPECT_FALSE(g.main->find("FondosparaPractica.FondoCartaMayus")->shown());
    live.trace.clear();
    eng::Node* a1 = g.main->find("FondosparaPractica.FondoMoldeMayus.PIAMM1");
    g.stage.press({a1->x, a1->y});
    g.stage.move({a1->x, a1->y});
    g.stage.release({a1->x, a1->y});
    // One move raises one touched flag and no approval, so this style starts from nothing, not
    // from the flags of the last visit.
    EXPECT_TRUE(*progress.flag("AMM1"));
    EXPECT_FALSE(*progress.flag("AMMAPROBADA")) << "the capital A needs all twelve";
    EXPECT_EQ(styleFlags(4), 0);
}

// A stored style outside 1 to 4 tests nothing; nothing breaks, and no flag is set.
TEST(Tracing, AStyleOutsideTheFourTestsNothing) {
    Live live;
    auto& g = *live.game;
    live.openFromMenu("DibujaBT");
    // some of the print capital A touched, then the store changes under the screen
    eng::Node* a1 = g.main->find("PIAMM1");
    g.stage.press({a1->x, a1->y});
    g.stage.move({a1->x, a1->y});
    g.stage.release({a1->x, a1->y});
    ASSERT_TRUE(*g.main->tracing.progress.flag("AMM1"));
    // Changed behind the open screen, so leaving has to clear flags that were set under style 2
    // while the store already says 9.
    g.main->Datos->setInt("tipoletra", 9);
    live.tap("ahomeBTTrazo");
    EXPECT_FALSE(g.main->tracing.progress.anySet()) << "leaving forgets every flag, whatever the store says";
    live.tap("DibujaBT");
    bool first = true;
    for (auto& s : kCheckpointSets)
        for (int k = 1; k <= s.count; ++k) {
            // Goes over the checkpoints of all four styles in one stroke, so a style number that
            // fell back to any of them would raise a flag.
            eng::Node* cp = g.main->find(pathOf(s, checkpointName(s, k)));
            if (first) g.stage.press({cp->x, cp->y});
            first = false;
            g.stage.move({cp->x, cp->y});
        }
    g.stage.release({400, 240});
    EXPECT_FALSE(g.main->tracing.progress.anySet());
    live.tap("eraseAllBtnDib");
    live.tap("BTSiguientetres");
    EXPECT_FALSE(g.main->tracing.progress.anySet());
    // The trace was never cleared, so this covers the whole run: no sound on any visit.
    for (auto& l : live.trace) EXPECT_EQ(l.find(" sound "), std::string::npos) << l;
}

TEST(Tracing, TheMarkersFollowTheFingerAndParkAndStrokesMayLeaveTheStage) {
    auto a = checkpoints(2, 0);
    std::string many = "press 100 240\n";
    // x runs from 100 to 697 in steps of 3 and y from 105 to 135 in steps of 5. No tick line comes
    // between, so all thousand moves fall into one tick.
    for (int i = 0; i < 1000; ++i) many += "move " + num(100 + (i % 200) * 3) + " " + num(105 + (i % 7) * 5) + "\n";  // above the letters
    many += "release 100 240\n";
    // The stroke leaves the stage on both sides before its release, and the long run of moves and
    // a whole letter follow, to show that the pen still works afterwards.
    auto r = play(toTracing(2) + "press 150 240\nmove 180 250\ndump PuntoMC\ndump PuntodeToque\nmove -300 -200\n" +
                  "move 2000 1500\ndump PuntoMC\nrelease 2000 1500\ndump PuntoMC\ndump PuntodeToque\n" + many +
                  stroke(a) + "dump PuntodeToque\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    auto punto = r.matching("dump PuntoMC");
    ASSERT_EQ(punto.size(), 3u);
    EXPECT_EQ(dumpField(punto[0], "x") + "," + dumpField(punto[0], "y"), "180,250");
    EXPECT_EQ(dumpField(punto[0], "visible"), "1") << "the visible marker shows where the finger is";
    // The marker takes the finger's position as it is, not held to the stage's edge.
    EXPECT_EQ(dumpField(punto[1], "x") + "," + dumpField(punto[1], "y"), "2000,1500");
    // The release alone parks the marker at 1100,650, whatever the last position was.
    EXPECT_EQ(dumpField(punto[2], "x") + "," + dumpField(punto[2], "y"), "1100,650");
    auto touch = r.matching("dump PuntodeToque");
    EXPECT_EQ(dumpField(touch[0], "x") + "," + dumpField(touch[0], "y"), "180,250");
    // a fingertip's size
    std::string box = dumpField(touch[0], "box");
    double l, t, rr, b;
    // The box reads left, top, right, bottom; a result of 4 means that all of them were parsed
    // before they are used.
    ASSERT_EQ(std::sscanf(box.c_str(), "%lf,%lf,%lf,%lf", &l, &t, &rr, &b), 4);
    EXPECT_GE(rr - l, 20);
    EXPECT_LE(rr - l, 30);
    EXPECT_GE(b - t, 20);
    EXPECT_LE(b - t, 30);
    EXPECT_EQ(dumpField(r.dump("PuntodeToque"), "x"), "1100");
    // One praise, for the letter a; the thousand moves above it brought none.
    EXPECT_EQ(praises(r), 1u) << "a thousand moves in one tick, then the letter a";
}

// The press that opens a drawing screen is the button's: the new screen's pen neither turns the
// sound on, nor draws, nor judges, until the next press.
TEST(Tracing, ThePressThatOpensADrawingScreenIsNotItsPens) {
    // before leads to the screen that holds the button, to is the screen it opens, and layer is
    // the node there that holds the drawn lines.
    struct Case {
        const char* before;
        const char* button;
        const char* to;
        const char* layer;
    } cases[] = {
        {"", "DibujaBT", "goto Tracing", "shapesDib"},
        {"", "UneBT", "goto MatchDraw", "shapes"},
        {"tap colorearBT\n", "BTSiguientedos", "goto Tracing", "shapesDib"},
        {"tap UneBT\n", "BTAtrasdos", "goto Tracing", "shapesDib"},
        {"tap DibujaBT\n", "BTSiguientetres", "goto MatchDraw", "shapes"},
        {"tap SiguienteMenuBT\ntap globosBT\n", "BTAtrascinco", "goto MatchDraw", "shapes"},
    };
    for (auto& c : cases) {
        // The button is pressed without a release, so the moves and the release after it arrive on
        // the new screen. The press after the dump is the first that belongs to that screen.
        auto r = play(std::string("tick 25\ntap moldeMayusculaBT\n") + c.before + "press " + c.button + "\n" +
                      "move 300 200\nmove 400 250\nmove 420 250\nrelease 420 250\necho first\ndump " + c.layer +
                      "\npress 300 200\nmove 330 200\n");
        ASSERT_EQ(r.exit, 0) << c.button << ": " << r.err;
        // The last matching line is the goto caused by the button, whatever the lines in before
        // passed through.
        auto go = r.index(r.matching(c.to).back()), first = r.index("@25 echo first");
        ASSERT_TRUE(go && first) << c.button;
        // Looks strictly between the arrival and the echo, the stretch in which the opening press
        // is still held and then let go.
        for (size_t i = *go + 1; i < *first; ++i) {
            EXPECT_EQ(r.trace[i].find(" volume "), std::string::npos) << c.button << ": " << r.trace[i];
            EXPECT_EQ(r.trace[i].find(" sound "), std::string::npos) << c.button << ": " << r.trace[i];
        }
        EXPECT_EQ(dumpField(r.dump(c.layer), "point"), "none") << c.button << ": no line";
        // Nothing may be traced after the second press's volume line, so it has to be the last one
        // of the run.
        EXPECT_EQ(r.trace.back(), "@25 volume 1") << c.button << ": the next press is the pen's";
    }
}

// The art and the table cannot drift apart: every checkpoint of every set stands on the painted
// shape of its own letter, well inside it, and on no other letter; each letter is big enough to
// trace with a finger.
TEST(Tracing, EveryCheckpointStandsOnItsOwnLetter) {
    Live live;
    auto& g = *live.game;
    g.start();
    live.ticks(25);
    // Asks the engine for a point on the painted button and presses there, in place of a fixed
    // coordinate that would break when the art moves.
    auto p = *eng::paintedPoint(*g.main->find("moldeMayusculaBT"));
    g.stage.press(p);
    g.stage.release(p);
    p = *eng::paintedPoint(*g.main->find("DibujaBT"));
    g.stage.press(p);
    g.stage.release(p);
    int total = 0;
    eng::Node* touch = g.main->find("PuntodeToque");
    for (auto& s : kCheckpointSets) {
        eng::Node* letter = g.main->find(pathOf(s, std::string("letra") + kVowelLetters[s.vowel]));
        ASSERT_NE(letter, nullptr) << s.background << " " << s.vowel;
        // At least 120 stage pixels high, measured on the stage after all parent transforms.
        EXPECT_GE(eng::stageBox(*letter).height(), 120) << s.background << " " << kVowelLetters[s.vowel];
        for (int k = 1; k <= s.count; ++k) {
            std::string name = checkpointName(s, k);
            eng::Node* cp = g.main->find(pathOf(s, name));
            ASSERT_NE(cp, nullptr) << name;
            ++total;
            eng::Point c = eng::stageBox(*cp).centre();
            EXPECT_TRUE(eng::shapeHit(*letter, c)) << name << " is off its letter";
            // a little way in every direction is still the letter
            for (auto d : {eng::Point{2, 0}, eng::Point{-2, 0}, eng::Point{0, 2}, eng::Point{0, -2}})
                EXPECT_TRUE(eng::shapeHit(*letter, {c.x + d.x, c.y + d.y})) << name << " is on the letter's edge";
            for (int v = 0; v < 5; ++v) {
                // Its own letter was checked above; the centre must miss the other four of the
                // same background.
                if (v == s.vowel) continue;
                eng::Node* other = g.main->find(pathOf(s, std::string("letra") + kVowelLetters[v]));
                EXPECT_FALSE(eng::shapeHit(*other, c)) << name << " is on the letter " << kVowelLetters[v];
            }
            // the touch marker resting on it touches no other checkpoint of the letter
            touch->x = c.x;
            touch->y = c.y;
            for (int j = 1; j <= s.count; ++j) {
                if (j == k) continue;
                // If the marker's bounds met two checkpoints from here, one move would touch both,
                // and a letter could be approved with part of it untraced.
                EXPECT_FALSE(eng::boundsOverlap(*touch, *g.main->find(pathOf(s, checkpointName(s, j)))))
                    << name << " and " << checkpointName(s, j);
            }
        }
    }
    // The total over all twenty sets. It changes when a count in the table does, which the checks
    // inside the loop would not notice if a checkpoint were simply left out.
    EXPECT_EQ(total, 179);
}
