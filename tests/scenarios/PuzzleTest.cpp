// SPDX-License-Identifier: GPL-3.0-or-later
// The picture puzzles: a series of ten, the drop of a piece judged against its own cell, the
// vowel question each finished picture asks, the finale and every way out.
#include <algorithm>
#include <functional>
#include <random>
#include <set>

#include "PuzzleBoard.hpp"

using vocales::test::cellName;
using vocales::test::Hand;
using vocales::test::kToMenu;
using vocales::test::parseDump;
using vocales::test::pieceName;
using vocales::test::play;
using Played = vocales::test::Run;

namespace {

// The question's rows, a e i o u: puzzles v + 1 and v + 6 ask row v.
struct Row {
    const char* vowel;
    const char* word;
    const char* target;
    double targetX;
    const char* voice;
    double startX, startY;
};
const Row kRows[] = {
    {"VocalAselectRompe", "TextoAvionRompe", "PuntodeToqueA", 519.65, "AvionSonido", 441.45, 190.8},
    {"VocalEselectRompe", "TextoEstrellaRompe", "PuntodeToqueE", 425.5, "EstrellaSonido", 521.85, 190.25},
    {"VocalIselectRompe", "TextoIslaRompe", "PuntodeToqueI", 542.6, "IslaSonido", 606.75, 191.9},
    {"VocalOselectRompe", "TextoOsoRompe", "PuntodeToqueO", 548.85, "OsoSonido", 684.8, 196.7},
    {"VocalUselectRompe", "TextoUvasRompe", "PuntodeToqueU", 526, "UvasSonido", 785.45, 191.7},
};
const Row& rowOf(int puzzle) { return kRows[(puzzle - 1) % 5]; }

const std::string kArrive = std::string(kToMenu) + "tap SiguienteMenuBT\ntap RompeBT\n";

std::string shadowDumps() {
    std::string s;
    for (int n = 1; n <= 10; ++n) s += "dump sombrarompe" + std::to_string(n) + "\n";
    return s;
}

int visiblePuzzle(const Played& r) {
    for (int n = 1; n <= 10; ++n)
        if (parseDump(r.dump("sombrarompe" + std::to_string(n))).visible) return n;
    return 0;
}

// Every piece onto its cell, then the right vowel onto its place.
std::string solve(int n) {
    std::string s;
    for (int k = 1; k <= 9; ++k) s += "drag " + pieceName(n, k) + " onto " + cellName(k) + "\n";
    return s + "drag " + rowOf(n).vowel + " onto " + rowOf(n).target + "\n";
}

bool isPraise(const std::string& line) {
    return line.ends_with(" sound MuyBien") || line.ends_with(" sound Genial") || line.ends_with(" sound Bienvoz");
}

}  // namespace

// A whole series through the driver, learning each next puzzle from the shadow shown.
TEST(Puzzle, ASeriesShowsEachPuzzleOnceAsksItsVowelAndEndsOnTheStyleScreen) {
    std::string script = kArrive;
    std::vector<int> order;
    for (int i = 0; i < 10; ++i) {
        Played r = play(script + shadowDumps());
        ASSERT_EQ(r.exit, 0) << r.err;
        int n = visiblePuzzle(r);
        ASSERT_NE(n, 0) << "no puzzle on the board after " << i << " solved";
        order.push_back(n);
        script += solve(n) + (i < 9 ? "tick 10\n" : "tick 9\ndump BGDESCARGAS\ndump BTAppHermana2\ntick 80\n");
    }
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 10u);
    EXPECT_EQ(*std::min_element(order.begin(), order.end()), 1);
    EXPECT_EQ(*std::max_element(order.begin(), order.end()), 10);

    Played r = play(script);
    ASSERT_EQ(r.exit, 0) << r.err;
    // Each ninth piece: the first puzzle's brings the instruction, the others' a praise; then the
    // word of that picture is the one answered.
    size_t placed = 0, at = 0;
    for (int i = 0; i < 10; ++i) {
        while (placed < 9u * (i + 1)) {
            ASSERT_LT(at, r.trace.size());
            if (r.trace[at].ends_with(" sound ponerpieza")) ++placed;
            ++at;
        }
        ASSERT_LT(at, r.trace.size());
        if (i == 0) {
            EXPECT_TRUE(r.trace[at].ends_with(" sound deslizalavocal")) << r.trace[at];
        } else {
            EXPECT_TRUE(isPraise(r.trace[at])) << "puzzle " << i + 1 << ": " << r.trace[at];
            EXPECT_FALSE(r.trace[at + 1].ends_with(" sound deslizalavocal"));
        }
        EXPECT_TRUE(r.trace[at + 1].ends_with(std::string(" sound ") + rowOf(order[size_t(i)]).voice) ||
                    r.trace[at].ends_with(std::string(" sound ") + rowOf(order[size_t(i)]).voice))
            << "puzzle " << order[size_t(i)];
    }
    EXPECT_EQ(r.matching(" sound armaelrompe").size(), 1u);
    // The finale: a build without store pages opens no overlay (MoreAppsTest has one that
    // does), the banner stays, the style screen 80 ticks on.
    EXPECT_FALSE(parseDump(r.dump("BGDESCARGAS")).visible);
    EXPECT_FALSE(parseDump(r.dump("BTAppHermana2")).visible);
    EXPECT_TRUE(r.matching("banner hide").empty());
    auto solved = r.matching(" goto PuzzleSolved 2:20");
    ASSERT_EQ(solved.size(), 10u);
    long last = std::stol(solved.back().substr(1));
    EXPECT_TRUE(r.has("@" + std::to_string(last + 80) + " goto ResetRelay 2:100"));
    EXPECT_TRUE(r.has("@" + std::to_string(last + 80) + " goto StyleSelect 1:50"));
}

// Puzzles N and N + 5 ask the same vowel; only the asked word and its place are out.
TEST(Puzzle, TheVisibleShadowChoosesTheQuestion) {
    for (int n = 1; n <= 10; ++n) {
        Hand h;
        std::vector<int> order{n};
        for (int m = 1; m <= 10; ++m)
            if (m != n) order.push_back(m);
        h.puzzleWithOrder(order);
        h.placeAll(n);
        ASSERT_EQ(h.main().puzzle.contarpiezasvar, 9) << "puzzle " << n;
        const Row& asked = rowOf(n);
        for (auto& row : kRows) {
            EXPECT_TRUE(h.get(row.vowel).shown()) << row.vowel;
            EXPECT_DOUBLE_EQ(h.get(row.vowel).x, row.startX);
            EXPECT_EQ(h.get(row.word).shown(), &row == &asked) << "puzzle " << n << " " << row.word;
            EXPECT_DOUBLE_EQ(h.get(row.target).x, &row == &asked ? row.targetX : 2000) << row.target;
        }
        eng::Node& shadow = h.get("sombrarompe" + std::to_string(n));
        EXPECT_EQ(shadow.frame(), 2);
        EXPECT_TRUE(shadow.playing());
        EXPECT_FALSE(h.get("BGRompe").visible);
        // The raised picture leaves the vowels, the word and its place uncovered.
        eng::Rect live = h.box("sombrarompe" + std::to_string(n));
        for (const char* name : {asked.vowel, asked.word, asked.target, kRows[0].vowel, kRows[4].vowel})
            EXPECT_FALSE(live.overlaps(h.box(name))) << "puzzle " << n << " covers " << name;
    }
}

TEST(Puzzle, APieceIsJudgedAgainstItsOwnCellOnly) {
    struct Case {
        const char* what;
        int k;
        // where the piece's box ends up, given its box and its own cell's
        std::function<eng::Point(eng::Rect piece, eng::Rect cell)> move;
        bool snaps;
    };
    const Case cases[] = {
        {"one pixel over its cell, mostly over the next", 5,
         [](eng::Rect p, eng::Rect c) { return eng::Point{c.left + 1 - p.right, c.centre().y - p.centre().y}; }, true},
        {"one pixel short of its cell", 5,
         [](eng::Rect p, eng::Rect c) { return eng::Point{c.left - 1 - p.right, c.centre().y - p.centre().y}; }, false},
        {"touching its cell from below", 1,
         [](eng::Rect p, eng::Rect c) { return eng::Point{c.centre().x - p.centre().x, c.bottom - 0.5 - p.top}; }, true},
        {"squarely on the next piece's cell", 1,
         [](eng::Rect p, eng::Rect c) { return eng::Point{c.centre().x + 100 - p.centre().x, c.centre().y - p.centre().y}; },
         false},
        {"squarely on the cell below", 8,
         [](eng::Rect p, eng::Rect c) { return eng::Point{c.centre().x - p.centre().x, c.centre().y - 100 - p.centre().y}; },
         false},
        {"let go off the stage", 9, [](eng::Rect, eng::Rect) { return eng::Point{-700, 420}; }, false},
    };
    const eng::Point snap[] = {{39, 96}, {109, 96}, {212, 96}, {39, 162}, {109, 159},
                               {213, 196}, {39, 299}, {142, 299}, {247, 263}};
    const eng::Point start[] = {{562, 253}, {508, 179}, {495, 263}, {647, 91}, {380, 179},
                                {478, 94}, {391, 299}, {640, 298}, {395, 96}};
    for (auto& c : cases) {
        Hand h;
        h.puzzleWithOrder({4, 1, 2, 3, 5, 6, 7, 8, 9, 10});
        std::string piece = pieceName(4, c.k);
        eng::Point d = c.move(h.box(piece), h.box(cellName(c.k)));
        size_t sounds = h.count(" sound ponerpieza");
        h.dragBy(piece, d.x, d.y);
        eng::Node& p = h.get(piece);
        eng::Point want = c.snaps ? snap[c.k - 1] : start[c.k - 1];
        EXPECT_DOUBLE_EQ(p.x, want.x) << c.what;
        EXPECT_DOUBLE_EQ(p.y, want.y) << c.what;
        EXPECT_EQ(h.main().puzzle.pieza[size_t(c.k - 1)], c.snaps ? 1 : 0) << c.what;
        EXPECT_EQ(h.count(" sound ponerpieza"), sounds + (c.snaps ? 1 : 0)) << c.what;
        EXPECT_EQ(h.main().puzzle.contarpiezasvar, c.snaps ? 1 : 0) << c.what;
        EXPECT_EQ(p.frame(), c.snaps ? 2 : 1) << c.what;
    }
}

TEST(Puzzle, PlacedPiecesStayAndAWildHandLosesNothing) {
    Hand h;
    h.puzzleWithOrder({7, 1, 2, 3, 4, 5, 6, 8, 9, 10});
    h.dropOn(pieceName(7, 3), cellName(3));
    ASSERT_EQ(h.main().puzzle.pieza[2], 1);
    // A placed piece cannot be picked up again, nor counted twice.
    h.dragBy(pieceName(7, 3), 300, 100);
    h.dropOn(pieceName(7, 3), cellName(3));
    EXPECT_DOUBLE_EQ(h.get(pieceName(7, 3)).x, 212);
    EXPECT_EQ(h.count(" sound ponerpieza"), 1u);
    EXPECT_EQ(h.main().puzzle.contarpiezasvar, 1);

    // Two pieces grabbed in turn: the first, held off the stage, goes home.
    eng::Point p = h.pointOf(pieceName(7, 1));
    h.stage().press(p);
    h.stage().move({-900, 900});
    h.stage().press(h.pointOf(pieceName(7, 2)));
    EXPECT_DOUBLE_EQ(h.get(pieceName(7, 1)).x, 562);
    EXPECT_DOUBLE_EQ(h.get(pieceName(7, 1)).y, 253);
    h.stage().release({-900, 900});  // the second piece, let go off the stage, goes home too
    EXPECT_DOUBLE_EQ(h.get(pieceName(7, 2)).x, 508);
    // A release with no press changes nothing.
    h.stage().release(h.pointOf(pieceName(7, 5)));
    EXPECT_DOUBLE_EQ(h.get(pieceName(7, 5)).x, 380);

    // A wild stream of presses, moves and releases: every piece ends home or in its place, and
    // the count is the number in place.
    std::mt19937 gen(5);
    // presses keep clear of the corner buttons; moves and releases go anywhere, off the stage too
    std::uniform_real_distribution<double> x(-300, 1100), y(-300, 800), px(120, 720), py(90, 420);
    for (int i = 0; i < 3000; ++i) {
        eng::Point q{x(gen), y(gen)};
        switch (gen() % 3) {
            case 0: h.stage().press({px(gen), py(gen)}); break;
            case 1: h.stage().move(q); break;
            default: h.stage().release(q); break;
        }
        if (i % 50 == 0) h.ticks(1);
    }
    h.stage().release({0, 0});
    int inPlace = 0;
    const eng::Point snap[] = {{39, 96}, {109, 96}, {212, 96}, {39, 162}, {109, 159},
                               {213, 196}, {39, 299}, {142, 299}, {247, 263}};
    const eng::Point start[] = {{562, 253}, {508, 179}, {495, 263}, {647, 91}, {380, 179},
                                {478, 94}, {391, 299}, {640, 298}, {395, 96}};
    auto& pz = h.main().puzzle;
    if (h.stage().timeline().absolute() == 61 && pz.contarprocesoderompe == 1) {
        for (int k = 1; k <= 9; ++k) {
            eng::Node& piece = h.get(pieceName(7, k));
            bool home = piece.x == start[k - 1].x && piece.y == start[k - 1].y;
            bool placed = piece.x == snap[k - 1].x && piece.y == snap[k - 1].y;
            EXPECT_TRUE(home || placed) << "piece " << k << " at " << piece.x << "," << piece.y;
            EXPECT_EQ(pz.pieza[size_t(k - 1)], placed ? 1 : 0);
            inPlace += placed;
        }
        EXPECT_EQ(pz.contarpiezasvar, inPlace);
    }
    EXPECT_LE(pz.contarpiezasvar, 9);
}

TEST(Puzzle, TheQuestionTakesOnlyTheRightVowelAndReplaysItsWord) {
    Hand h;
    h.puzzleWithOrder({6, 1, 2, 3, 4, 5, 7, 8, 9, 10});
    h.placeAll(6);
    size_t lines = h.trace.size();
    // A wrong vowel, dropped right on the asked place, goes home without a sound.
    h.dropOn("VocalEselectRompe", "PuntodeToqueA");
    EXPECT_DOUBLE_EQ(h.get("VocalEselectRompe").x, 521.85);
    EXPECT_DOUBLE_EQ(h.get("VocalEselectRompe").y, 190.25);
    EXPECT_EQ(h.trace.size(), lines);
    // Let go over the finished picture, under which it passes, the right vowel comes home too.
    h.dropOn("VocalAselectRompe", "PuntodeToque5");
    EXPECT_DOUBLE_EQ(h.get("VocalAselectRompe").x, 441.45);
    EXPECT_DOUBLE_EQ(h.get("VocalAselectRompe").y, 190.8);
    EXPECT_EQ(h.trace.size(), lines);
    EXPECT_FALSE(h.stage().timeline().playing());
    // The right one only grazing the place scores: it settles on its word, which is heard.
    eng::Rect a = h.box("VocalAselectRompe"), t = h.box("PuntodeToqueA");
    h.dragBy("VocalAselectRompe", t.left + 1 - a.right, t.top + 1 - a.bottom);
    EXPECT_DOUBLE_EQ(h.get("VocalAselectRompe").x, h.get("TextoAvionRompe").x);
    EXPECT_DOUBLE_EQ(h.get("VocalAselectRompe").y, h.get("TextoAvionRompe").y);
    EXPECT_TRUE(h.trace.back().ends_with(" sound AvionSonido"));
    EXPECT_EQ(h.stage().timeline().sceneFrame(), 11);
    EXPECT_TRUE(h.stage().timeline().playing());
    // The settled tile covers the word's first letter, inside its place.
    eng::Rect settled = h.box("VocalAselectRompe");
    EXPECT_GE(settled.left, t.left);
    EXPECT_LE(settled.right, t.right);
    // Picked up again while the solved stretch plays, it scores again from frame 11.
    h.ticks(4);
    h.dropOn("VocalAselectRompe", "PuntodeToqueA");
    EXPECT_EQ(h.count(" sound AvionSonido"), 2u);
    EXPECT_EQ(h.stage().timeline().sceneFrame(), 11);
    // Held through the end of the stretch: the clearing takes it home and out of the hand.
    eng::Point held = h.pointOf("VocalAselectRompe");
    h.stage().press(held);
    h.ticks(9);
    EXPECT_EQ(h.trace.back(), "@" + std::to_string(h.stage().ticks()) + " goto Puzzle 2:10");
    h.stage().move({held.x - 200, held.y + 100});
    h.stage().release({held.x - 200, held.y + 100});
    EXPECT_TRUE(h.get("sombrarompe1").shown());
    EXPECT_FALSE(h.get("VocalAselectRompe").shown());
    EXPECT_DOUBLE_EQ(h.get("VocalAselectRompe").x, 441.45);
    EXPECT_DOUBLE_EQ(h.get("VocalAselectRompe").y, 190.8);
    EXPECT_DOUBLE_EQ(h.get("PuntodeToqueA").x, 2000);
}

TEST(Puzzle, TheFinaleOnEntryOffersARestartWithTheSameOrder) {
    Hand h;
    std::vector<int> order{3, 9, 1, 10, 2, 8, 4, 7, 5, 6};
    h.game->start();
    h.ticks(25);
    auto& pz = h.main().puzzle;
    pz.vecR = order;
    pz.pR = 10;
    pz.contarprocesoderompe = 10;
    h.main().go(vocales::Screen::Puzzle);
    EXPECT_EQ(pz.contarprocesoderompe, 0);
    EXPECT_TRUE(h.get("ReiniciarROMPEBT").shown());
    EXPECT_EQ(h.get("ChequeBienGanoMC").frame(), 2);
    EXPECT_FALSE(h.get("BGRompe").visible);
    EXPECT_EQ(h.count(" sound estallidoGlobo"), 1u);
    for (int n = 1; n <= 10; ++n) EXPECT_FALSE(h.get("sombrarompe" + std::to_string(n)).visible);
    h.ticks(40);
    // A thousand presses on the restart button: the first restarts, the button is gone after.
    eng::Point p = h.pointOf("ReiniciarROMPEBT");
    for (int i = 0; i < 1000; ++i) {
        h.stage().press(p);
        h.stage().release(p);
    }
    EXPECT_FALSE(h.get("ReiniciarROMPEBT").visible);
    EXPECT_EQ(h.get("ChequeBienGanoMC").frame(), 1);
    EXPECT_EQ(pz.vecR, order);
    EXPECT_EQ(pz.contarprocesoderompe, 1);
    EXPECT_TRUE(h.get("sombrarompe3").visible);
    EXPECT_TRUE(h.get("BGRompe").visible);
    EXPECT_EQ(h.count(" sound armaelrompe"), 1u);
    EXPECT_DOUBLE_EQ(h.get(pieceName(3, 4)).x, 647);
}

TEST(Puzzle, BackAndHomeEndTheSeriesAndTheNextVisitDrawsAnew) {
    struct Way {
        const char* button;
        const char* arrives;
        const char* comeBack;
    } ways[] = {{"BTAtrasROMPE", " goto Memory1 2:8", "tap BTSiguienteOcho\n"},
                {"ahomeROMPEBT", " goto MainMenu 2:1", "tap SiguienteMenuBT\ntick 12\ntap RompeBT\n"}};
    for (auto& w : ways) {
        // Half a puzzle, then away and back again.
        Played first = play(kArrive + shadowDumps());
        int n = visiblePuzzle(first);
        ASSERT_NE(n, 0);
        std::string half;
        for (int k = 1; k <= 4; ++k) half += "drag " + pieceName(n, k) + " onto " + cellName(k) + "\n";
        Played r = play(kArrive + half + "tap " + w.button + "\n" + w.comeBack + "dump " + pieceName(n, 1) + "\n" +
                     shadowDumps());
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_TRUE(!r.matching(w.arrives).empty()) << w.button;
        EXPECT_EQ(r.matching(" sound armaelrompe").size(), 2u) << w.button;
        int now = visiblePuzzle(r);
        ASSERT_NE(now, 0);
        // the half-done puzzle is cleared: its first piece is home, or parked if another is on
        EXPECT_EQ(parseDump(r.dump(pieceName(n, 1))).x, now == n ? 562 : -400) << w.button;
    }
    Hand h;
    h.puzzleWithOrder({2, 1, 3, 4, 5, 6, 7, 8, 9, 10});
    h.tap("BTAtrasROMPE");
    EXPECT_TRUE(h.main().puzzle.vecR.empty());
    EXPECT_EQ(h.main().puzzle.pR, 0);
    EXPECT_EQ(h.main().puzzle.contarprocesoderompe, 0);
    h.main().go(vocales::Screen::Puzzle);
    EXPECT_EQ(h.main().puzzle.vecR.size(), 10u);
    EXPECT_EQ(h.count(" sound armaelrompe"), 2u);
}
