// SPDX-License-Identifier: GPL-3.0-or-later
// The grown-ups' gate as a unit: the instruction names one of the three digits shown, only
// that digit lets the grown-up through, anything else or ten seconds close it, and the game
// behind it waits.
#include <set>

#include "Harness.hpp"

using vocales::test::gateTile;
using vocales::test::Live;

namespace {

const char* kTiles[] = {"PuertaUnoBT",  "PuertaDosBT",   "PuertaTresBT", "PuertaCuatroBT", "PuertaCincoBT",
                        "PuertaSeisBT", "PuertaSieteBT", "PuertaOchoBT", "PuertaNueveBT"};

std::vector<std::string> shownTiles(Live& h) {
    std::vector<std::string> out;
    for (const char* t : kTiles)
        if (h.get(t).shown()) out.push_back(t);
    return out;
}

struct Gate : Live {
    int passed = 0;
    Gate(uint64_t seed = 1) : Live({}, seed) {
        game->start();
        ticks(25);  // the style screen
        main().gate.ask([this] { ++passed; });
    }
    std::string instruction() { return *get("PuertaInstruccion").text; }
};

}  // namespace

TEST(AdultGate, ShowsThreeDigitsAndNamesOneOfThemInSpanishAndEnglish) {
    std::set<std::string> asked;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Gate g(seed);
        auto tiles = shownTiles(g);
        ASSERT_EQ(tiles.size(), 3u) << seed;
        std::string es = g.instruction();
        ASSERT_TRUE(es.starts_with("Para continuar, toca el ")) << es;
        EXPECT_TRUE(g.get("PuertaInstruccionEN").text->starts_with("To continue, tap ")) << seed;
        EXPECT_NE(std::find(tiles.begin(), tiles.end(), gateTile(es)), tiles.end()) << es;
        // side by side on the card, none covering another, each big enough for a grown-up's finger
        std::set<double> xs;
        for (auto& t : tiles) {
            xs.insert(g.get(t).x);
            EXPECT_GE(g.box(t).width(), 96) << t;
            EXPECT_EQ(g.stage().controlAt(g.pointOf(t)), &g.get(t)) << t;
        }
        EXPECT_EQ(xs.size(), 3u);
        asked.insert(gateTile(es));
        // the same seed asks the same
        if (seed <= 2) {
            EXPECT_EQ(Gate(seed).instruction(), es);
        }
    }
    EXPECT_GT(asked.size(), 4u);  // the choice comes from the random source, not a fixed digit
}

TEST(AdultGate, OnlyTheNamedDigitLetsTheGrownUpThrough) {
    enum class Tap { Named, OtherShown, Veil, Card };
    struct Case {
        const char* what;
        Tap tap;
        bool open, passed;
    } cases[] = {
        {"the named digit", Tap::Named, false, true},
        {"another digit", Tap::OtherShown, false, false},
        {"beside the card", Tap::Veil, false, false},
        {"the card itself", Tap::Card, true, false},
    };
    for (auto& c : cases) {
        Gate g;
        std::string want = gateTile(g.instruction());
        size_t soundsBefore = g.count(" sound ");
        switch (c.tap) {
            case Tap::Named: g.tap(want); break;
            case Tap::OtherShown:
                for (auto& t : shownTiles(g))
                    if (t != want) { g.tap(t); break; }
                break;
            case Tap::Veil: g.stage().press({20, 20}); g.stage().release({20, 20}); break;
            case Tap::Card: g.stage().press({400, 110}); g.stage().release({400, 110}); break;
        }
        EXPECT_EQ(g.main().gate.isOpen(), c.open) << c.what;
        EXPECT_EQ(g.main().find("PuertaAdultoMC") != nullptr, c.open) << c.what;
        EXPECT_EQ(g.passed, c.passed ? 1 : 0) << c.what;
        EXPECT_EQ(g.count(" sound "), soundsBefore) << c.what << ": no praise or blame";
        // Closed, the screen under it takes presses again.
        if (!c.open) {
            g.tap("BtConfig");
            EXPECT_EQ(g.trace.back(), "@25 goto Settings 1:51") << c.what;
        }
    }
}

TEST(AdultGate, ClosesByItselfAfterTenSecondsAndThenNeverPasses) {
    Gate g;
    std::string want = gateTile(g.instruction());
    g.ticks(vocales::AdultGate::kTimeoutTicks - 1);
    EXPECT_TRUE(g.main().gate.isOpen());
    g.ticks(1);
    EXPECT_FALSE(g.main().gate.isOpen());
    EXPECT_EQ(g.passed, 0);
    // asked again: a new question, and a pass now runs only the new request
    g.main().gate.ask([&] { g.passed += 10; });
    g.tap(gateTile(g.instruction()));
    EXPECT_EQ(g.passed, 10);
}

// The opening waits behind the gate and plays on from where it was once the gate is gone.
TEST(AdultGate, TheTimelineWaitsBehindTheGate) {
    Live h;
    h.game->start();
    h.ticks(5);
    h.main().gate.ask([] {});
    int at = h.stage().timeline().absolute();
    h.ticks(30);
    EXPECT_EQ(h.stage().timeline().absolute(), at);
    h.stage().press({20, 20});  // beside the card
    h.ticks(25);
    EXPECT_EQ(h.stage().timeline().absolute(), 50);
    EXPECT_FALSE(h.stage().timeline().playing());
}
