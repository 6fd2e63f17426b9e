// SPDX-License-Identifier: GPL-3.0-or-later
// The aeroplane game: steering and its limits, the birds' draws and flights, meetings in the
// level window, the sequence and its marker and voices, stars won and lost, the win, the
// restart, every way out, and input that makes no sense.
#include <cmath>
#include <deque>
#include <random>
#include <set>

#include "Harness.hpp"
#include "app/Game.hpp"
#include "engine/draw/Render.hpp"

using vocales::test::freshDir;
using vocales::test::kToMenu;
using vocales::test::play;

namespace {

// The order is the index used throughout: 0 to 4 are the vowels in the order vowelOf gives them,
// and 5 is the tile kPlain points to. Reordering this list breaks every test that turns a letter
// into a tile.
constexpr const char* kTiles[6] = {"apractica", "epractica", "ipractica", "opractica", "upractica", "pajaro"};
constexpr int kPlain = 5;
// Entry b is the frame bird b (counted from 0) is sent to when an owl hits the aeroplane, and
// kVanish holds the same for a vowel. Bird by bird the crash frame is the lower, so the timeline
// splits into the flight, the crash stretch and the vanish stretch, in that order.
constexpr int kCrash[5] = {58, 57, 58, 57, 57};
constexpr int kVanish[5] = {69, 70, 73, 78, 80};
// Indexed by vowelOf, so it must keep the order a, e, i, o, u.
const char* kSearch[5] = {"BuscaASonido", "BuscaESonido", "BuscaISonido", "BuscaOSonido", "BuscaUSonido"};
// With steps of 20, this start decides where a held arrow ends: sixteen steps left give 235 - 320
// = -85, and sixteen right give 555.
constexpr double kStartX = 235;


// Takes a lower-case vowel only. For any other character, such as the "?" or "*" that sequence()
// can give, find fails and the result is no valid index into kTiles or kSearch.
int vowelOf(char c) { return int(std::string("aeiou").find(c)); }

// The game in process, on the aeroplane screen. `entry` is what the entry's draws get: the
// five birds' first flights, then the sequence.
struct OnAirplane : vocales::test::Live {
    // Six values script the whole entry, as in {0.9, 0.9, 0.9, 0.9, 0.9, 0.7}: an owl for each
    // bird, then the sequence "eoeo". A test that passes nothing must not count on the tiles or
    // letters it starts with.
    explicit OnAirplane(std::vector<double> entry = {}) : Live(freshDir("airplane"), 7) {
        openFromMenu("VueloBT", {entry.begin(), entry.end()});
    }
    vocales::Airplane& ap() { return game->main->airplane; }
    // Birds count from 0 here and in the arrays above, but from 1 in the node names: bird(2) is
    // "Pajaro3".
    eng::Node& bird(int b) { return get("Pajaro" + std::to_string(b + 1)); }
    eng::Node& plane() { return get("VuelodeAvion"); }
    eng::Node& box() { return get("toqueVuelodeAvion"); }
    bool onAirplane() { return game->main->showing(vocales::Screen::Airplane); }
    // The sounds started since the trace line `from`.
    std::vector<std::string> soundsSince(size_t from) const {
        // Callers note trace.size() before an action and pass it as `from`, so sounds of earlier
        // steps stay out. The 7 skips the length of " sound " and leaves the bare name, in the
        // order the sounds started.
        std::vector<std::string> out;
        for (size_t i = from; i < trace.size(); ++i)
            if (auto at = trace[i].find(" sound "); at != std::string::npos) out.push_back(trace[i].substr(at + 7));
        return out;
    }
    // The four letters shown in the bar, "?" for a slot with none, "*" with more than one.
    std::string sequence() {
        // Every slot adds exactly one character, so the result always has four and can be indexed
        // by the progress 0 to 3. Slots with no letter or with several stay visible as wrong
        // instead of shifting the others.
        std::string s;
        for (int slot = 1; slot <= 4; ++slot) {
            std::string here;
            for (char v : std::string("AEIOU"))
                if (get(std::string(1, v) + "Buscar" + std::to_string(slot)).visible) here += char(v - 'A' + 'a');
            s += here.size() == 1 ? here : here.empty() ? "?" : "*";
        }
        return s;
    }
    // Counts the lit stars wherever they stand, so a gap between them goes unnoticed here; the
    // long game checks for gaps itself.
    int starsLit() {
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += get("star" + std::to_string(i)).visible;
        return n;
    }
    // Sets a score by lighting stars 1 to n and putting out the rest. The tests rely on the game
    // taking its score from these flags: after light(4), one finished sequence wins.
    void light(int n) {
        for (int i = 1; i <= 5; ++i) get("star" + std::to_string(i)).visible = i <= n;
    }
    // A new sequence from the draw r.
    void drawSequence(double r) {
        // Assigning replaces whatever was queued, so r is the next draw taken, provided no bird
        // reaches frame 1 first.
        random.next = {r};
        ap().EvaluarPruebaSiguiente();
    }
    // Every bird but `keep` waits out of its window, drawing nothing.
    void holdBirds(int keep = -1) {
        // Frame 10 lies outside the level window of 34 to 44, and a stopped bird never comes round
        // to frame 1. A draw queued for the sequence or for the kept bird therefore can't be used
        // up by another one. With the default of -1 all five are held.
        for (int b = 0; b < 5; ++b)
            if (b != keep) bird(b).gotoAndStop(10);
    }
    // The picture and the hit box are separate nodes, so both have to move; shifting one alone
    // would leave meetings happening away from where the aeroplane is drawn.
    void placePlane(double x) {
        plane().x = x;
        box().x = x;
    }
    // Bird b shows tile t, stands on frame f, and the aeroplane sits in its lane (or not).
    void stage(int b, int t, int f, bool inLane = true) {
        // The frame is set before the tiles, so whatever the jump makes visible is overwritten and
        // exactly one tile, t, is left showing.
        eng::Node& c = bird(b);
        c.gotoAndStop(f);
        for (int i = 0; i < 6; ++i) c.child(kTiles[i])->visible = i == t;
        // An aeroplane at x lines up with a lane at x + 165, so the start at 235 fits a lane at
        // 400. When the bird should miss, the aeroplane goes to the far side: 545 for a lane left
        // of 400, otherwise -75.
        double lane = get("NuevoPajaro" + std::to_string(b + 1)).x;
        placePlane(inLane ? lane - 165 : (lane < 400 ? 545 : -75));
    }
    // One meeting: the sounds it made.
    std::vector<std::string> meet(int b, int t, int f = 38, bool inLane = true) {
        // The bird stands still on frame f, so the single tick tests exactly that frame. The trace
        // is marked after the staging and before the tick, so only the sounds of the meeting come
        // back.
        stage(b, t, f, inLane);
        size_t from = trace.size();
        ticks(1);
        return soundsSince(from);
    }
    // Catch the letter sought now with bird b.
    std::vector<std::string> catchSought(int b = 2) {
        // Progress is the slot sought, counted from 0, and it must be read before the meeting
        // changes it. With "eoeo" and progress 1 the letter is o, so the bird is given tile 3.
        int slot = ap().EvaluarBarraLateral;
        return meet(b, vowelOf(sequence()[size_t(slot)]));
    }
};

using Sounds = std::vector<std::string>;

}  // namespace

// ---- Entering and the draws ----

TEST(Airplane, EnteringShowsAFreshSequenceSoughtFromSlotOneAndNamesIt) {
    // Each 0.9 gives 6 x 0.9 = 5.4, rounded to 5, an owl. The last 0.7 gives 5 x 0.7 = 3.5,
    // rounded up to 4, which is "eoeo".
    OnAirplane g({0.9, 0.9, 0.9, 0.9, 0.9, 0.7});
    EXPECT_EQ(g.sequence(), "eoeo");
    EXPECT_EQ(g.starsLit(), 0);
    EXPECT_EQ(g.ap().EvaluarBarraLateral, 0);
    EXPECT_EQ(g.get("BuscarLetrasMC").frame(), 1);
    EXPECT_FALSE(g.get("ReiniciarAvionBT").visible);
    EXPECT_EQ(g.plane().x, kStartX);
    // Counting from trace index 0 covers the start, the menu and the entry, so nothing before this
    // screen may sound either.
    EXPECT_EQ(g.soundsSince(0), Sounds{"BuscaESonido"}) << "one voice, for slot 1";
    EXPECT_TRUE(g.game->stage.hasTick("onCheckColicion"));

    // The nearest whole number to 5r, halves up: the ends have half the room of the others.
    struct Case {
        // The values sit in pairs around the rounding steps: 5 x 0.0999 = 0.4995 still gives the
        // first sequence, while 5 x 0.1 = 0.5 gives the second. The same goes for 0.2999 and 0.3,
        // 0.6999 and 0.7, 0.8999 and 0.9.
        double r;
        const char* seq;
    } cases[] = {{0, "aiuo"},      {0.0999, "aiuo"}, {0.1, "euai"},    {0.2999, "euai"}, {0.3, "uoai"},
                 {0.5, "eiua"},    {0.6999, "eiua"}, {0.7, "eoeo"},    {0.8999, "eoeo"}, {0.9, "ieiu"},
                 {0.99999, "ieiu"}};
    for (auto& c : cases) {
        size_t from = g.trace.size();
        // Progress is moved off 0 first; otherwise the check that a new sequence resets it would
        // pass with no reset at all.
        g.ap().EvaluarBarraLateral = 2;
        g.drawSequence(c.r);
        EXPECT_EQ(g.sequence(), c.seq) << "r=" << c.r;
        EXPECT_EQ(g.ap().EvaluarBarraLateral, 0) << "a new sequence is sought from slot 1";
        EXPECT_EQ(g.soundsSince(from), Sounds{kSearch[vowelOf(c.seq[0])]}) << "r=" << c.r;
    }
}

TEST(Airplane, EachBirdDrawsItsTileWhenItShowsFrameOne) {
    OnAirplane g;
    // The nearest whole number to 6r, halves up: 0 a, 1 e, 2 i, 3 o, 4 u, 5 and 6 the owl.
    struct Case {
        // 6 x 0.083 = 0.498 stays at 0 and 6 x 0.084 = 0.504 becomes 1. The owl owns everything
        // from 0.75 up, a quarter of the range, while a has only a twelfth and the other vowels a
        // sixth each.
        double r;
        int k, tile;
    } cases[] = {{0, 0, 0},      {0.083, 0, 0},  {0.084, 1, 1}, {0.25, 2, 2},     {0.4166, 2, 2},
                 {0.5, 3, 3},    {0.7499, 4, 4}, {0.75, 5, kPlain}, {0.99999, 6, kPlain}};
    // Pointers to the five members let one loop check that each bird writes its own field. Their
    // order must follow the bird numbers.
    int vocales::Airplane::*fields[5] = {&vocales::Airplane::EVALUAR1, &vocales::Airplane::EVALUAR2,
                                          &vocales::Airplane::EVALUAR3, &vocales::Airplane::EVALUAR4,
                                          &vocales::Airplane::EVALUAR5};
    for (int b = 0; b < 5; ++b)
        for (auto& c : cases) {
            // The jump to frame 1 takes this value at once, with no tick between, so the field and
            // the tiles can be read straight afterwards.
            g.random.next = {c.r};
            g.bird(b).gotoAndPlay(1);
            EXPECT_EQ(g.ap().*fields[b], c.k) << "bird " << b + 1 << " r=" << c.r;
            for (int t = 0; t < 6; ++t)
                EXPECT_EQ(g.bird(b).child(kTiles[t])->visible, t == c.tile) << "bird " << b + 1 << " r=" << c.r << " " << kTiles[t];
        }
}

TEST(Airplane, EveryFlightAndEveryStretchComesBackToFrameOneForANewDraw) {
    OnAirplane g;
    for (int b = 0; b < 5; ++b) {
        struct Start {
            const char* what;
            int from, below;  // the frames it plays must stay below `below`
        } starts[] = {{"a plain flight", 2, kCrash[b]},
                      {"the crash", kCrash[b], kVanish[b]},
                      {"the vanish", kVanish[b], 1000}};
        // Each start is the first frame of one stretch and `below` is the first frame of the next,
        // so a bird that runs on past its stretch is caught. Nothing follows the vanish, hence the
        // 1000 that no flight reaches.
        for (auto& s : starts) {
            SCOPED_TRACE(std::string("bird ") + std::to_string(b + 1) + ", " + s.what);
            // The other birds must not pass frame 1 during this flight, or one of them would take
            // the 0.5 meant for bird b.
            g.holdBirds(b);
            eng::Node& c = g.bird(b);
            // 0.0 makes the tile an a now, and the later 0.5 makes the next one an o (6 x 0.5 =
            // 3). Two different letters are needed to tell a fresh draw from a tile that merely
            // stayed.
            g.random.next = {0.0};
            c.gotoAndPlay(1);  // an a
            c.gotoAndPlay(s.from);
            // A meeting on the way would send the bird to another stretch and spoil the
            // measurement, so the aeroplane waits at the opposite end of its travel.
            g.placePlane(b < 2 ? 545 : -75);  // far from this bird's lane
            g.random.next = {0.5};             // the next flight carries an o
            int highest = s.from;
            bool level = false;
            // The limit of 120 ticks ends the loop for a bird that never returns; the assertion
            // after it then reports the failure instead of the test hanging.
            for (int t = 0; t < 120 && c.frame() != 1; ++t) {
                g.ticks(1);
                if (c.frame() != 1) highest = std::max(highest, c.frame());
                // Strictly between 33 and 45 is the window of 34 to 44 in which meetings count.
                // Only the plain flight is required to pass it.
                level = level || (c.frame() > 33 && c.frame() < 45);
            }
            ASSERT_EQ(c.frame(), 1) << "it comes back by itself";
            EXPECT_TRUE(c.playing());
            EXPECT_LT(highest, s.below) << "it never runs into the next stretch";
            if (s.from == 2) {
                EXPECT_TRUE(level) << "a flight passes the level window";
            }
            EXPECT_TRUE(c.child("opractica")->visible) << "the new flight drew again";
            EXPECT_FALSE(c.child("apractica")->visible);
        }
    }
}

TEST(Airplane, BirdsMeetTheAeroplanesRowOnlyInTheirLevelFrames) {
    // The art agrees with the game: in frames 34 to 44 the bird is drawn over its hit box,
    // and at the start of a flight it is far from it.
    OnAirplane g;
    for (int b = 0; b < 5; ++b) {
        eng::Node& c = g.bird(b);
        eng::Node& hit = g.get("NuevoPajaro" + std::to_string(b + 1));
        // Frame 1 stands for the start of a flight; 34, 39 and 44 are the first, middle and last
        // level frames. The visible tile is looked up again after each jump, as arriving on a
        // frame can change it.
        for (int f : {1, 34, 39, 44}) {
            c.gotoAndStop(f);
            eng::Node* tile = nullptr;
            for (auto* t : kTiles)
                if (c.child(t)->visible) tile = c.child(t);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(eng::boundsOverlap(*tile, hit), f != 1) << "bird " << b + 1 << " frame " << f;
        }
    }
}

// ---- Steering ----

TEST(Airplane, SteeringMovesTwentyATickAndStopsAtTheFirstPlacePastItsLimit) {
    // The position is tested before the step, so left moves only from above -75 and right only
    // from below 545. From -74 one more step lands on -94, while at -75 nothing moves. From 235
    // the step taken at -65 ends on -85, and the one taken at 535 ends on 555.
    struct Case {
        const char* arrow;
        double start, end;
    } cases[] = {
        {"vueloIZQBT", -74, -94},     {"vueloIZQBT", -74.9, -94.9}, {"vueloIZQBT", -75, -75},
        {"vueloIZQBT", -60, -80},     {"vueloIZQBT", kStartX, -85},  {"vueloRIBT", 544, 564},
        {"vueloRIBT", 544.9, 564.9},  {"vueloRIBT", 545, 545},       {"vueloRIBT", kStartX, 555},
    };
    OnAirplane g;
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.arrow) + " from " + std::to_string(c.start));
        bool left = std::string(c.arrow) == "vueloIZQBT";
        g.placePlane(c.start);
        g.press(c.arrow);
        EXPECT_EQ(g.plane().frame(), left ? 2 : 3);
        double was = g.plane().x;
        // Forty ticks are far more than the sixteen steps the longest row needs, so the aeroplane
        // is also watched resting at its limit with the arrow still held.
        for (int t = 0; t < 40; ++t) {
            g.ticks(1);
            double step = g.plane().x - was;
            // Each tick must give a full step in the pressed direction or none: no shortened last
            // step and no bounce back. The small tolerance is for starts such as -74.9, which
            // binary fractions can't hold exactly.
            EXPECT_TRUE(std::abs(step) < 1e-9 || std::abs(step - (left ? -20 : 20)) < 1e-9) << step;
            EXPECT_EQ(g.box().x, g.plane().x) << "the hit box goes with the aeroplane";
            EXPECT_EQ(g.plane().y, 305) << "never up or down";
            was = g.plane().x;
        }
        EXPECT_DOUBLE_EQ(g.plane().x, c.end);
        g.game->stage.release(g.pointOf(c.arrow));
        EXPECT_EQ(g.plane().frame(), 1);
        g.ticks(3);
        EXPECT_DOUBLE_EQ(g.plane().x, c.end) << "the release stopped it";
    }
}

TEST(Airplane, AtBothSteeringLimitsTheWholeAeroplaneStaysOnTheStage) {
    // Held to the limit it banks, let go it comes back level: no painted pixel of it, in any of
    // those frames, lies past the stage's side.
    for (const char* arrow : {"vueloIZQBT", "vueloRIBT"}) {
        SCOPED_TRACE(arrow);
        OnAirplane g;
        // Walks the aeroplane's bounds and asks about paint only in columns outside 0 to 800, at
        // pixel centres and on every second row. The bounds alone may stick out, as only painted
        // pixels count. An empty string means none was found; otherwise the text tells where and
        // when.
        auto offStage = [&](int tick) {
            eng::Rect b = eng::stageBox(g.plane());
            for (double y = b.top; y <= b.bottom; y += 2)
                for (double x = std::floor(b.left); x <= b.right; x += 1)
                    if ((x < 0 || x >= 800) && eng::paintedAt(g.plane(), {x + 0.5, y}))
                        return "painted at " + std::to_string(x) + "," + std::to_string(y) + " tick " + std::to_string(tick);
            return std::string();
        };
        g.press(arrow);
        // Thirty ticks cover the sixteen steps to either limit and leave time for the banked pose
        // to play on while the arrow is held.
        for (int t = 0; t < 30; t += 2) {
            g.ticks(2);
            EXPECT_EQ(offStage(t), "");
        }
        EXPECT_DOUBLE_EQ(g.plane().x, std::string(arrow) == "vueloIZQBT" ? -85 : 555) << "at the limit";
        g.game->stage.release(g.pointOf(arrow));
        for (int t = 0; t < 8; t += 2) {
            g.ticks(2);
            EXPECT_EQ(offStage(30 + t), "");
        }
    }
}

TEST(Airplane, TheReleaseOfASteeringPressEndsItsMoveWhereverTheFingerLifts) {
    const std::string toGame = std::string(kToMenu) + "tap VueloBT\n";
    struct Case {
        const char* arrow;
        const char* lift;  // where the finger slides to and lifts
        // Three steps of 20 from 235 make 175 to the left or 295 to the right. The same value is
        // expected six ticks after the release, so a move that went on would show.
        const char* x;     // three ticks of the move, then none
    } cases[] = {
        {"vueloIZQBT", "vueloIZQBT", "x=175"}, {"vueloIZQBT", "400 230", "x=175"},
        {"vueloIZQBT", "vueloRIBT", "x=175"},  {"vueloIZQBT", "-50 900", "x=175"},
        {"vueloRIBT", "vueloRIBT", "x=295"},   {"vueloRIBT", "400 230", "x=295"},
        {"vueloRIBT", "vueloIZQBT", "x=295"},
    };
    for (auto& c : cases) {
        std::string lift = c.lift;
        // The same text serves the move and the release, whether it is a control's name or a pair
        // of coordinates, which may lie outside the stage.
        auto r = play(toGame + "press " + c.arrow + "\ntick 3\nmove " + lift + "\nrelease " + lift +
                      "\ndump VuelodeAvion\ntick 6\ndump VuelodeAvion\ndump toqueVuelodeAvion\n");
        ASSERT_EQ(r.exit, 0) << r.err;
        SCOPED_TRACE(std::string(c.arrow) + " lifted at " + c.lift);
        // The space after the position matters: without it "x=175" would also match a longer
        // number that begins the same way. Frame 1 shows the aeroplane is level again.
        EXPECT_NE(r.dump("VuelodeAvion").find(std::string(" frame=1 ") + "playing=0 visible=1 " + c.x + " "),
                  std::string::npos)
            << r.dump("VuelodeAvion");
        EXPECT_NE(r.dump("toqueVuelodeAvion").find(std::string(" ") + c.x + " "), std::string::npos);
    }
}

TEST(Airplane, PressesOnBothArrowsAndStrayReleasesNeverRunAway) {
    OnAirplane g;
    // a release with no press, on an arrow and elsewhere: nothing moves
    g.game->stage.release(g.pointOf("vueloIZQBT"));
    g.game->stage.release({400, 230});
    g.ticks(5);
    EXPECT_EQ(g.plane().x, kStartX);
    // both arrows pressed, with no release between (a pointer stream that lost one)
    g.press("vueloIZQBT");
    g.press("vueloRIBT");
    double was = g.plane().x;
    for (int t = 0; t < 40; ++t) {
        g.ticks(1);
        // Two moves running the same way would make 40 in a tick. The bounds below follow from the
        // steering rule: the last step starts above -75 or below 545, so it ends above -95 or
        // below 565.
        EXPECT_LE(std::abs(g.plane().x - was), 20);
        EXPECT_GE(g.plane().x, -95);
        EXPECT_LE(g.plane().x, 565);
        was = g.plane().x;
    }
    // one release ends both
    g.game->stage.release({400, 230});
    double at = g.plane().x;
    g.ticks(10);
    EXPECT_EQ(g.plane().x, at);
    EXPECT_EQ(g.plane().frame(), 1);
    // a thousand presses on one arrow are one move
    for (int i = 0; i < 1000; ++i) g.press("vueloRIBT");
    // From 0 a single move gives 20 after one tick. Had every press added a move of its own, the
    // aeroplane would be much further along.
    g.placePlane(0);
    g.ticks(1);
    EXPECT_EQ(g.plane().x, 20);
    g.game->stage.release({400, 230});
}

// ---- Meetings ----

TEST(Airplane, OnlyABirdInFrames34To44OverTheAeroplaneCounts) {
    // 33 and 45 lie just outside the window and 34 and 44 are its edges. The row at 38 elsewhere
    // shows that the right frame is not enough without the overlap.
    struct Case {
        int frame;
        bool inLane, counts;
    } cases[] = {{33, true, false}, {34, true, true},   {44, true, true},
                 {45, true, false}, {38, false, false}, {20, true, false}};
    for (auto& c : cases) {
        OnAirplane g({0.9, 0.9, 0.9, 0.9, 0.9, 0.7});  // e o e o, and owls
        g.light(2);
        // Both tiles are met in the same game, with meet putting the bird back on the frame each
        // time. A counted e moves progress to 1 before the owl comes, which is why progress is
        // read afresh inside the loop.
        for (int t : {1, kPlain}) {  // the sought e, then an owl
            SCOPED_TRACE("frame " + std::to_string(c.frame) + (c.inLane ? " in lane" : " elsewhere") + " tile " +
                         std::to_string(t));
            int progress = g.ap().EvaluarBarraLateral;
            auto heard = g.meet(1, t, c.frame, c.inLane);
            if (!c.counts) {
                EXPECT_TRUE(heard.empty());
                EXPECT_EQ(g.ap().EvaluarBarraLateral, progress);
                EXPECT_EQ(g.starsLit(), 2);
                EXPECT_EQ(g.bird(1).frame(), c.frame);
            } else {
                EXPECT_FALSE(heard.empty());
                EXPECT_EQ(g.bird(1).frame(), t == kPlain ? kCrash[1] : kVanish[1]) << "out of the window at once";
            }
        }
    }
}

TEST(Airplane, WhatAMeetingDoesDependsOnTheTile) {
    struct Case {
        const char* why;
        int tile, stars, progress;  // before
        Sounds heard;
        // Marker 1 stands for the whole stretch of slot 1, frames 1 to 9, as the marker may have
        // played on since the entry. Slot 2 starts at frame 10, and that value is compared
        // exactly.
        int starsAfter, progressAfter, marker;
    } cases[] = {
        // e o e o: slot 1 sought is e, slot 2 o
        {"the vowel sought", 1, 0, 0, {"BuscaOSonido", "Desaparecer"}, 0, 1, 10},
        {"another vowel", 2, 3, 0, {"Desaparecer"}, 3, 0, 1},
        {"a vowel sought later in the sequence", 3, 1, 0, {"Desaparecer"}, 1, 0, 1},
        {"an owl, two stars lit", kPlain, 2, 0, {"choqueconarbol"}, 1, 0, 1},
        {"an owl, no star lit", kPlain, 0, 0, {"choqueconarbol"}, 0, 0, 1},
        {"an owl after letters caught", kPlain, 1, 2, {"choqueconarbol"}, 0, 2, 1},
    };
    for (int b = 0; b < 5; ++b)
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(c.why) + ", bird " + std::to_string(b + 1));
            OnAirplane g({0.9, 0.9, 0.9, 0.9, 0.9, 0.7});
            g.light(c.stars);
            // Only the progress is set here and the marker stays where the entry left it. That is
            // why the last row has progress 2 but still expects the marker on slot 1.
            g.ap().EvaluarBarraLateral = c.progress;
            // The order of the sounds counts too: for the vowel sought, the voice naming the next
            // slot starts before the vanish sound. An owl costs one star, never going below none,
            // and leaves progress alone.
            EXPECT_EQ(g.meet(b, c.tile), c.heard);
            EXPECT_EQ(g.starsLit(), c.starsAfter);
            EXPECT_EQ(g.ap().EvaluarBarraLateral, c.progressAfter);
            if (c.marker == 1) EXPECT_LE(g.get("BuscarLetrasMC").frame(), 9) << "still on slot 1";
            else EXPECT_EQ(g.get("BuscarLetrasMC").frame(), c.marker);
            EXPECT_EQ(g.sequence(), "eoeo");
            bool crash = c.tile == kPlain;
            EXPECT_EQ(g.bird(b).frame(), crash ? kCrash[b] : kVanish[b]);
            EXPECT_EQ(g.get("VuelodeAvion.VuelodeAvioninner").frame(), crash ? 25 : 1);
            // one meeting counts once: the bird has left the window
            g.ticks(1);
            EXPECT_EQ(g.starsLit(), c.starsAfter);
        }
}

TEST(Airplane, ARepeatedVowelCountsOneSlotPerCatch) {
    struct Case {
        double r;
        const char* seq;
    } cases[] = {{0.7, "eoeo"}, {0.9, "ieiu"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.seq);
        OnAirplane g({0.9, 0.9, 0.9, 0.9, 0.9, c.r});
        ASSERT_EQ(g.sequence(), c.seq);
        // The first vowel stands again in slot 3 of both sequences, so a catch that filled every
        // matching slot would jump ahead here.
        int first = vowelOf(c.seq[0]);
        EXPECT_EQ(g.meet(1, first), (Sounds{kSearch[vowelOf(c.seq[1])], "Desaparecer"}));
        EXPECT_EQ(g.ap().EvaluarBarraLateral, 1) << "slot 1 only, though slot 3 holds the same vowel";
        EXPECT_EQ(g.get("BuscarLetrasMC").frame(), 10);
        // the same vowel again while slot 2 is sought: it only vanishes
        EXPECT_EQ(g.meet(3, first), Sounds{"Desaparecer"});
        EXPECT_EQ(g.ap().EvaluarBarraLateral, 1);
        // the marker's frame picks the voice: slot 3 next, then slot 4
        EXPECT_EQ(g.catchSought(), (Sounds{kSearch[vowelOf(c.seq[2])], "Desaparecer"}));
        EXPECT_EQ(g.get("BuscarLetrasMC").frame(), 25);
        EXPECT_EQ(g.catchSought(), (Sounds{kSearch[vowelOf(c.seq[3])], "Desaparecer"}));
        EXPECT_EQ(g.get("BuscarLetrasMC").frame(), 45);
        EXPECT_EQ(g.ap().EvaluarBarraLateral, 3);
    }
}

// ---- Stars, the win, the restart ----

TEST(Airplane, EachSequenceLightsAStarAndTheFifthWinsWithNoVoice) {
    OnAirplane g({0.9, 0.9, 0.9, 0.9, 0.9, 0.1});
    // With every bird held, the value queued before each fourth catch is sure to go to the new
    // sequence and not to a bird's tile.
    g.holdBirds();
    const double draws[] = {0.3, 0.5, 0.0, 0.95, 0.7};  // the sequence drawn after each
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("sequence " + std::to_string(n));
        // Three catches leave progress at 3, so the next one completes the sequence. Its draw is
        // queued only then.
        for (int i = 0; i < 3; ++i) g.catchSought();
        std::string next = n == 5 ? "eoeo" : std::vector<std::string>{"uoai", "eiua", "aiuo", "ieiu"}[size_t(n - 1)];
        g.random.next = {draws[n - 1]};
        auto heard = g.catchSought();
        EXPECT_EQ(g.starsLit(), n);
        EXPECT_EQ(g.sequence(), next) << "a new sequence is drawn and shown";
        EXPECT_EQ(g.ap().EvaluarBarraLateral, 0);
        EXPECT_EQ(g.get("BuscarLetrasMC").frame(), 61);
        if (n < 5) {
            EXPECT_EQ(heard, (Sounds{kSearch[vowelOf(next[0])], "Desaparecer"})) << "one voice, for the new slot 1";
            EXPECT_FALSE(g.get("ReiniciarAvionBT").visible);
        } else {
            // A new sequence is still drawn and shown on the win, here "eoeo", but its first
            // letter is not spoken.
            EXPECT_EQ(heard, Sounds{"Desaparecer"}) << "the winning catch names nothing";
            EXPECT_EQ(g.get("ChequeBienAvionMC").frame(), 2);
            EXPECT_TRUE(g.get("ChequeBienAvionMC").playing());
            EXPECT_TRUE(g.get("ReiniciarAvionBT").visible);
            EXPECT_FALSE(g.game->stage.hasTick("onCheckColicion"));
        }
    }
    // after the win: meetings do nothing, the birds fly on, steering still works
    EXPECT_TRUE(g.meet(0, kPlain).empty());
    // The bird was stopped on frame 38 over the aeroplane, where it would have been sent to its
    // crash during play. Staying on 38 shows that the check is really off.
    EXPECT_EQ(g.bird(0).frame(), 38) << "no crash";
    EXPECT_TRUE(g.meet(2, vowelOf(g.sequence()[0])).empty());
    EXPECT_EQ(g.bird(2).frame(), 38) << "no vanish";
    EXPECT_EQ(g.starsLit(), 5);
    EXPECT_EQ(g.ap().EvaluarBarraLateral, 0);
    g.placePlane(kStartX);
    g.press("vueloRIBT");
    g.ticks(2);
    EXPECT_EQ(g.plane().x, kStartX + 40);
    g.game->stage.release({400, 230});
    // the win ends at rest, under the restart button
    g.ticks(60);
    EXPECT_FALSE(g.get("ChequeBienAvionMC").playing());
    EXPECT_EQ(g.get("ChequeBienAvionMC").frame(), 44);
    // The restart button must be the control found at its own point once the win has played out,
    // so nothing else may take the press there.
    EXPECT_EQ(g.game->stage.controlAt(g.pointOf("ReiniciarAvionBT")), &g.get("ReiniciarAvionBT"));
}

TEST(Airplane, TheRestartClearsTheScoreAndTheCheckRunsOnceAgain) {
    struct Case {
        int waitAfterWin;
        bool voice;  // the marker is back on slot 1 only once its stretch from 61 has run
    } cases[] = {{0, false}, {60, true}};
    for (auto& c : cases) {
        SCOPED_TRACE("restart " + std::to_string(c.waitAfterWin) + " ticks after the win");
        OnAirplane g({0.9, 0.9, 0.9, 0.9, 0.9, 0.1});
        g.holdBirds();
        // Four stars are lit by hand, so the four catches below, one full sequence, bring the
        // fifth star and the win.
        g.light(4);
        for (int i = 0; i < 4; ++i) g.catchSought();
        ASSERT_TRUE(g.get("ReiniciarAvionBT").visible);
        g.ticks(c.waitAfterWin);
        // Read after the wait and just before the tap. The voice follows the marker's frame, so
        // with no wait the restart is silent, while after 60 ticks "uoai" is announced by its u.
        int marker = g.get("BuscarLetrasMC").frame();
        size_t from = g.trace.size();
        g.random.next = {0.3};
        g.tap("ReiniciarAvionBT");
        EXPECT_FALSE(g.get("ReiniciarAvionBT").visible);
        EXPECT_EQ(g.starsLit(), 0);
        EXPECT_EQ(g.sequence(), "uoai");
        EXPECT_EQ(g.ap().EvaluarBarraLateral, 0);
        EXPECT_EQ(g.get("BuscarLetrasMC").frame(), marker) << "the restart does not move the marker";
        EXPECT_EQ(g.soundsSince(from), c.voice ? Sounds{"BuscaUSonido"} : Sounds{});
        EXPECT_TRUE(g.game->stage.hasTick("onCheckColicion"));
        // pressed twice: still one check, so a meeting counts once
        g.get("ReiniciarAvionBT").visible = true;
        g.tap("ReiniciarAvionBT");
        g.ap().EvaluarBarraLateral = 0;
        g.light(2);
        g.meet(0, kPlain);
        EXPECT_EQ(g.starsLit(), 1);
    }
}

// ---- Ways out ----

TEST(Airplane, EveryWayOutStopsTheGameAndComingBackStartsAfresh) {
    struct Case {
        const char* button;
        int arrives;  // absolute frame of the screen reached
    } cases[] = {{"ahomeBTAvion", vocales::frameOf(vocales::Screen::MainMenu)},
                 {"BTSiguienteseis", vocales::frameOf(vocales::Screen::Memory1)},
                 {"BTAtrasseis", vocales::frameOf(vocales::Screen::Balloons)}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.button);
        OnAirplane g({0.9, 0.9, 0.9, 0.9, 0.9, 0.7});
        // The game is left in a used state on purpose: one letter caught, two stars lit, the birds
        // stopped and the aeroplane moving. Anything the next entry fails to reset then shows up
        // below.
        g.catchSought();
        g.light(2);
        g.holdBirds();
        // a steering press still held as the finger (a second one) leaves
        g.press("vueloIZQBT");
        g.ticks(2);
        // Only the press is sent: the screen must change and all three tick handlers, the meeting
        // check and both steering moves, must be gone before the finger lifts.
        g.press(c.button);
        EXPECT_EQ(g.game->stage.timeline().absolute(), c.arrives);
        for (const char* t : {"onCheckColicion", "onTouchAAvionVuelaACTIVA", "onTouchAAvionVuelaACTIVARI"})
            EXPECT_FALSE(g.game->stage.hasTick(t)) << t;
        g.game->stage.release({400, 230});
        g.ticks(30);
        // back again, by the menu
        g.game->main->go(vocales::Screen::MainMenu);
        size_t from = g.trace.size();
        // The entry has to take five bird draws before the sequence, even though the birds were
        // stopped on leaving. If one did not draw, 0.9 would reach the sequence and give "ieiu"
        // instead of "uoai".
        g.random.next = {0.9, 0.9, 0.9, 0.9, 0.9, 0.3};
        g.tap("VueloBT");
        ASSERT_TRUE(g.onAirplane());
        EXPECT_EQ(g.sequence(), "uoai");
        EXPECT_EQ(g.starsLit(), 0);
        EXPECT_EQ(g.ap().EvaluarBarraLateral, 0);
        EXPECT_EQ(g.get("BuscarLetrasMC").frame(), 1);
        EXPECT_EQ(g.plane().x, kStartX);
        EXPECT_EQ(g.soundsSince(from), Sounds{"BuscaUSonido"});
        g.ticks(5);
        EXPECT_EQ(g.plane().x, kStartX) << "no move left running";
    }
}

// ---- A long game ----

TEST(Airplane, ALongGameOfRandomSteeringKeepsEveryRuleWhole) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        OnAirplane g;
        // Draws not scripted come from this source, so tiles and sequences repeat for a given
        // seed. The steering below has a generator of its own, and its choices don't shift the
        // game's draws.
        g.random.rest = eng::SeededRandom(seed);
        std::mt19937_64 gen(seed);
        std::uniform_int_distribution<int> pick(0, 9);
        // The nodes are looked up once and kept for all 4000 ticks. That holds because the random
        // input never leaves the screen: it presses only the two arrows and the restart, and
        // elsewhere it only releases.
        eng::Node *plane = &g.plane(), *box = &g.box(), *restart = &g.get("ReiniciarAvionBT");
        std::array<eng::Node*, 5> stars;
        std::array<std::array<eng::Node*, 5>, 4> slots;
        for (int i = 0; i < 5; ++i) stars[size_t(i)] = &g.get("star" + std::to_string(i + 1));
        for (int s = 0; s < 4; ++s)
            for (int v = 0; v < 5; ++v)
                slots[size_t(s)][size_t(v)] = &g.get(std::string(1, "AEIOU"[v]) + "Buscar" + std::to_string(s + 1));
        double was = plane->x;
        size_t from = g.trace.size();
        for (int t = 0; t < 4000; ++t) {
            // Out of ten values, 0 and 1 press an arrow, 2 and 3 release somewhere, and the rest
            // do nothing, so moves last several ticks on average. A 9 also restarts, but only when
            // a win has shown the button.
            int k = pick(gen);
            if (k == 0) g.press("vueloIZQBT");
            else if (k == 1) g.press("vueloRIBT");
            else if (k < 4) g.game->stage.release({double(gen() % 800), double(gen() % 480)});
            if (restart->visible && k == 9) g.tap("ReiniciarAvionBT");
            g.ticks(1);
            ASSERT_LE(std::abs(plane->x - was), 20);
            was = plane->x;
            ASSERT_EQ(box->x, plane->x);
            ASSERT_GE(plane->x, -95);
            ASSERT_LE(plane->x, 565);
            // -1 matches no vowel, so the first slot passes the comparison with its neighbour.
            // Only adjacent slots must differ; a vowel may return later, as in "eoeo".
            int prev = -1;
            for (auto& slot : slots) {
                int shown = 0, v = -1;
                for (int i = 0; i < 5; ++i)
                    if (slot[size_t(i)]->visible) ++shown, v = i;
                ASSERT_EQ(shown, 1) << "one letter in every slot";
                ASSERT_NE(v, prev) << "no vowel twice in a row";
                prev = v;
            }
            // Counts the unbroken run of lit stars from the first one; any star lit after that run
            // would be a gap.
            int lit = 0;
            while (lit < 5 && stars[size_t(lit)]->visible) ++lit;
            for (int i = lit; i < 5; ++i) ASSERT_FALSE(stars[size_t(i)]->visible) << "no gap";
            ASSERT_GE(g.ap().EvaluarBarraLateral, 0);
            ASSERT_LE(g.ap().EvaluarBarraLateral, 3);
        }
        // the run was a game: letters were met and owls hit
        auto heard = g.soundsSince(from);
        // The rules above would also hold in a game where nothing happened, so these minimums
        // prove that the run really had catches and crashes.
        EXPECT_GT(std::count(heard.begin(), heard.end(), "Desaparecer"), 20);
        EXPECT_GT(std::count(heard.begin(), heard.end(), "choqueconarbol"), 5);
    }
}


// ---- Through the driver ----

TEST(Airplane, TheFirstFlightMeetsTheAeroplaneAsItsTileSaysInTheTrace) {
    // The aeroplane starts in the middle lane; its bird is level 33 ticks after the entry.
    std::set<std::string> kinds;
    // Each seed gives one first meeting. Twenty-four of them are run so that all three kinds turn
    // up, which the last check demands.
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        std::string s = std::string(kToMenu) + "tap VueloBT\n";
        for (auto* t : kTiles) s += std::string("dump Pajaro3.") + t + "\n";
        for (char v : std::string("AEIOU")) s += std::string("dump ") + v + "Buscar1\ndump " + v + "Buscar2\n";
        // The tile and the first two slots are dumped before time moves, as the meeting changes
        // them. The bird enters on frame 1, so 33 ticks bring it to 34, the first level frame; the
        // stamps run from 25 to 58 accordingly.
        s += "echo flight\ntick 33\necho level\ndump VuelodeAvion.VuelodeAvioninner\ndump Pajaro3\ndump star1\n";
        auto r = play(s, seed);
        ASSERT_EQ(r.exit, 0) << r.err;
        // Takes the first dump of that name in the trace. A name that was never dumped counts as
        // not visible, which leaves its index at -1 for the assertions below to catch.
        auto visible = [&](const std::string& name) {
            for (auto& l : r.trace)
                if (l.find(" dump " + name + " ") != std::string::npos) return vocales::test::parseDump(l).visible;
            return false;
        };
        int tile = -1, sought = -1, next = -1;
        for (int t = 0; t < 6; ++t)
            if (visible(std::string("Pajaro3.") + kTiles[t])) tile = t;
        for (int v = 0; v < 5; ++v) {
            if (visible(std::string(1, "AEIOU"[v]) + "Buscar1")) sought = v;
            if (visible(std::string(1, "AEIOU"[v]) + "Buscar2")) next = v;
        }
        ASSERT_GE(tile, 0);
        ASSERT_GE(sought, 0);
        ASSERT_GE(next, 0);
        // what was heard during the flight, and on the tick it came level
        size_t from = *r.index("@25 echo flight"), to = *r.index("@58 echo level");
        Sounds heard;
        for (size_t i = from; i < to; ++i)
            if (auto at = r.trace[i].find(" sound "); at != std::string::npos) {
                EXPECT_EQ(r.trace[i].rfind("@58 ", 0), 0u) << "seed " << seed << ": only the meeting sounds: " << r.trace[i];
                heard.push_back(r.trace[i].substr(at + 7));
            }
        std::string kind = tile == kPlain ? "owl" : tile == sought ? "sought" : "other";
        kinds.insert(kind);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + kind);
        // Slot 1 is the one sought in the first flight, so a catch names the letter of slot 2 and
        // then plays the vanish sound.
        Sounds expected = kind == "owl" ? Sounds{"choqueconarbol"}
                          : kind == "sought" ? Sounds{kSearch[next], "Desaparecer"}
                                             : Sounds{"Desaparecer"};
        EXPECT_EQ(heard, expected);
        EXPECT_EQ(r.dumped("VuelodeAvion.VuelodeAvioninner").frame, kind == "owl" ? 25 : 1);
        EXPECT_EQ(r.dumped("Pajaro3").frame, kind == "owl" ? kCrash[2] : kVanish[2]) << "sent to its crash or vanish stretch";
        // Whatever the meeting was, no star may be lit: one letter does not finish a sequence, and
        // an owl finds none to take. The dump must exist first, or an unlit star would prove
        // nothing.
        ASSERT_TRUE(r.dumped("star1").found);
        EXPECT_FALSE(r.dumped("star1").visible);
    }
    EXPECT_EQ(kinds.size(), 3u) << "the seeds met an owl, the vowel sought and another vowel";
}
