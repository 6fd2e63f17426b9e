// SPDX-License-Identifier: GPL-3.0-or-later
// The memory game through the driver, on both levels: pairs right and wrong, the timing of the
// second card, turning back, matched cards, the win, the restart, every way out, the deal, and
// presses a child's fist makes.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "Harness.hpp"
#include "app/Game.hpp"
#include "engine/draw/Render.hpp"

using vocales::test::dumpField;
using vocales::test::kToMenu;
using vocales::test::play;
using vocales::test::Run;

namespace {

const std::string kToMemory1 = std::string(kToMenu) + "tap SiguienteMenuBT\ntap MemoriaBT\n";
const std::string kToMemory2 = kToMemory1 + "tap MasMemoriaBT\n";

// One level as a test sees it: how to get there, its card names and what each card says.
struct Level {
    const char* title;
    std::string enter;
    std::string prefix;  // card names are prefix + key + 1 or 2
    std::vector<std::string> keys;
    std::vector<std::string> sounds;  // the first card's sound, per key
    const char* win;
    const char* restart;
};

const Level kLevel1{"level 1", kToMemory1, "Tarjeta", {"A", "E", "I", "O", "U"},
                    {"ASonido", "ESonido", "ISonido", "OSonido", "USonido"}, "ChequeBienMemoriaMC",
                    "ReiniciarMemoriaBT"};
const Level kLevel2{"level 2",
                    kToMemory2,
                    "TarjetaN2",
                    {"A", "E", "I", "O", "U", "Avion", "Estrella", "Isla", "Uvas"},
                    {"ASonido", "ESonido", "ISonido", "OSonido", "USonido", "AvionSonido", "EstrellaSonido",
                     "IslaSonido", "UvasSonido"},
                    "ChequeBienMemoriaN2MC",
                    "ReiniciarMemoriaN2BT"};
const Level* kLevels[] = {&kLevel1, &kLevel2};

std::string card(const Level& l, size_t key, int n) { return l.prefix + l.keys[key] + std::to_string(n); }
std::string tap(const Level& l, size_t key, int n) { return "tap " + card(l, key, n) + "BT\n"; }

std::vector<std::string> allCards(const Level& l) {
    std::vector<std::string> out;
    for (size_t k = 0; k < l.keys.size(); ++k)
        for (int n : {1, 2}) out.push_back(card(l, k, n));
    return out;
}

std::string dumps(const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names) s += "dump " + n + "\n";
    return s;
}

int frameOf(const Run& r, const std::string& name) {
    std::string f = dumpField(r.dump(name), "frame");
    return f.empty() ? -1 : std::stoi(f);
}
bool playingOf(const Run& r, const std::string& name) { return dumpField(r.dump(name), "playing") == "1"; }
bool visibleOf(const Run& r, const std::string& name) { return dumpField(r.dump(name), "visible") == "1"; }

const std::set<std::string> kPraise{"MuyBien", "Genial", "Bienvoz"};
const std::set<std::string> kNo{"Noho", "ahah", "Intentalodenuevo"};

// The sounds heard after the last arrival on the level, as "praise" and "no" for the voices.
std::vector<std::string> heard(const Run& r) {
    size_t from = 0;
    for (size_t i = 0; i < r.trace.size(); ++i)
        if (r.trace[i].find(" goto Memory") != std::string::npos) from = i;
    std::vector<std::string> out;
    for (size_t i = from; i < r.trace.size(); ++i) {
        auto at = r.trace[i].find(" sound ");
        if (at == std::string::npos) continue;
        std::string s = r.trace[i].substr(at + 7);
        out.push_back(kPraise.count(s) ? "praise" : kNo.count(s) ? "no" : s);
    }
    return out;
}

// Every pair of the level but the last `leave` ones, each second card pressed once its
// partner rests face up (four ticks after the press that turns it).
std::string matchPairs(const Level& l, size_t leave = 0) {
    std::string s;
    for (size_t k = 0; k + leave < l.keys.size(); ++k) s += tap(l, k, 1) + "tick 4\n" + tap(l, k, 2) + "tick 1\n";
    return s;
}

// The trace up to the echo line with this text.
Run upTo(const Run& r, const std::string& marker) {
    Run out = r;
    for (size_t i = 0; i < r.trace.size(); ++i)
        if (r.trace[i].find(" echo " + marker) != std::string::npos) {
            out.trace.resize(i);
            break;
        }
    return out;
}

}  // namespace

// A pair is judged on its second card: the first card says its vowel or word, the second says
// nothing of its own, only the praise or the disapproval.
TEST(Memory, TheSecondCardOfAPairIsJudgedAtOnce) {
    struct Case {
        const char* what;
        std::string moves;  // on cards of keys 0 (a pair) and 1
        std::vector<std::string> sounds;
        bool matched;
    };
    for (const Level* lp : kLevels) {
        const Level& l = *lp;
        const std::string a1 = tap(l, 0, 1), a2 = tap(l, 0, 2), e1 = tap(l, 1, 1);
        const std::vector<Case> cases = {
            {"right pair", a1 + "tick 4\n" + a2, {l.sounds[0], "praise"}, true},
            {"wrong pair", a1 + "tick 4\n" + e1, {l.sounds[0], "no"}, false},
            {"partner not yet at rest", a1 + "tick 3\n" + a2, {l.sounds[0], "no"}, false},
            {"partner pressed in the same tick", a1 + a2, {l.sounds[0], "no"}, false},
            {"same card twice", a1 + "tick 4\n" + a1, {l.sounds[0], "no"}, false},
        };
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(l.title) + ": " + c.what);
            const std::vector<std::string> watched = {card(l, 0, 1), card(l, 0, 2), card(l, 1, 1)};
            std::string s = l.enter + c.moves + "\n" + dumps(watched) + "echo judged\n" + "tick 30\n" +
                            dumps(watched) + tap(l, 2, 1) + "tick 1\n";
            auto r = play(s);
            ASSERT_EQ(r.exit, 0) << r.err;
            auto sounds = heard(r);
            // the pair is over: the next press starts a new pair with its own sound
            std::vector<std::string> want = c.sounds;
            want.push_back(l.sounds[2]);
            EXPECT_EQ(sounds, want);
            // right after the judgement: a matched pair rests on 45; a wrong pair turns back
            // from 7, both cards of it, and comes to rest face down
            vocales::test::Run now = upTo(r, "judged");
            for (int n : {1, 2}) {
                std::string name = card(l, 0, n);
                if (c.matched) {
                    EXPECT_EQ(frameOf(now, name), 45) << name;
                    EXPECT_FALSE(playingOf(now, name)) << name;
                    EXPECT_EQ(frameOf(r, name), 45) << name;
                } else if (n == 1 || c.moves.find(tap(l, 0, 2)) != std::string::npos) {
                    EXPECT_EQ(frameOf(now, name), 7) << name;
                    EXPECT_TRUE(playingOf(now, name)) << name;
                    EXPECT_EQ(frameOf(r, name), 1) << name;
                    EXPECT_FALSE(playingOf(r, name)) << name;
                } else {
                    EXPECT_EQ(frameOf(now, name), 1) << name;
                }
            }
            bool eTurned = c.moves.find(e1) != std::string::npos;
            EXPECT_EQ(frameOf(now, card(l, 1, 1)), eTurned ? 7 : 1);
            EXPECT_EQ(frameOf(r, card(l, 1, 1)), 1);
        }
    }
}

// The turning up, step by step: frame 2 on the press, at rest face up on 6 four ticks later.
TEST(Memory, ACardTurnsUpAndRestsFaceUp) {
    for (const Level* lp : kLevels) {
        SCOPED_TRACE(lp->title);
        const std::string c = card(*lp, 3, 2);
        std::string s = lp->enter + dumps({c}) + tap(*lp, 3, 2) + dumps({c});
        for (int i = 0; i < 5; ++i) s += "tick 1\n" + dumps({c});
        auto r = play(s);
        ASSERT_EQ(r.exit, 0) << r.err;
        auto lines = r.matching(" dump " + c + " ");
        ASSERT_EQ(lines.size(), 7u);
        const int frames[] = {1, 2, 3, 4, 5, 6, 6};
        const char* playing[] = {"0", "1", "1", "1", "1", "0", "0"};
        for (size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(dumpField(lines[i], "frame"), std::to_string(frames[i])) << lines[i];
            EXPECT_EQ(dumpField(lines[i], "playing"), playing[i]) << lines[i];
        }
    }
}

// A wrong pair turns back every card of the level that is up or turning up, and leaves alone
// the matched ones and those already turning back. A card pressed while it turns back turns
// up again and counts as pressed.
TEST(Memory, TurningBackTakesOnlyTheCardsOnTheirWayUp) {
    for (const Level* lp : kLevels) {
        const Level& l = *lp;
        SCOPED_TRACE(l.title);
        const std::string a1 = card(l, 0, 1), e1 = card(l, 1, 1), i1 = card(l, 2, 1), o1 = card(l, 3, 1),
                          u1 = card(l, 4, 1);
        std::string s = l.enter + tap(l, 0, 1) + "tick 4\n" + tap(l, 0, 2) +  // a pair matched
                        tap(l, 1, 1) + "tick 4\n" + tap(l, 2, 1) +           // e up, i wrong
                        "tick 1\n" + tap(l, 3, 1) + tap(l, 4, 1) +            // o, u wrong at once
                        dumps({a1, e1, i1, o1, u1}) + "echo second\n" +
                        "tick 2\n" + tap(l, 1, 1) + "tick 4\n" + tap(l, 1, 2) + "tick 1\n" + dumps({e1});
        auto r = play(s);
        ASSERT_EQ(r.exit, 0) << r.err;
        vocales::test::Run mid = upTo(r, "second");
        EXPECT_EQ(frameOf(mid, a1), 45);
        EXPECT_EQ(frameOf(mid, e1), 8);  // turning back since the tick before, not started again
        EXPECT_EQ(frameOf(mid, i1), 8);
        EXPECT_EQ(frameOf(mid, o1), 7);
        EXPECT_EQ(frameOf(mid, u1), 7);
        // e, caught while turning back, is the first card of a new pair and its partner matches it
        EXPECT_EQ(heard(r), (std::vector<std::string>{l.sounds[0], "praise", l.sounds[1], "no", l.sounds[3], "no",
                                                       l.sounds[1], "praise"}));
        EXPECT_EQ(frameOf(r, e1), 45);
    }
}

// A matched card takes no part any more: no sound, no turn, and the pair in progress goes on.
TEST(Memory, AMatchedCardIgnoresPresses) {
    for (const Level* lp : kLevels) {
        const Level& l = *lp;
        SCOPED_TRACE(l.title);
        std::string s = l.enter + tap(l, 0, 1) + "tick 4\n" + tap(l, 0, 2) + "tick 6\n" + tap(l, 1, 1) +
                        "tick 4\n";
        for (int i = 0; i < 3; ++i) s += tap(l, 0, 1) + tap(l, 0, 2);
        s += tap(l, 1, 2) + "tick 1\n" + dumps({card(l, 0, 1), card(l, 0, 2), card(l, 1, 2)});
        auto r = play(s);
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(heard(r), (std::vector<std::string>{l.sounds[0], "praise", l.sounds[1], "praise"}));
        EXPECT_EQ(frameOf(r, card(l, 0, 1)), 45);
        EXPECT_EQ(frameOf(r, card(l, 0, 2)), 45);
        EXPECT_EQ(frameOf(r, card(l, 1, 2)), 45);
    }
}

// Level 1 is won with its fifth pair and level 2 with its ninth: the win clip plays from 2 and
// the restart button shows; before that it is hidden. The restart deals a new game.
TEST(Memory, TheLastPairWinsAndTheRestartDealsANewGame) {
    for (const Level* lp : kLevels) {
        const Level& l = *lp;
        SCOPED_TRACE(l.title);
        const auto cards = allCards(l);
        std::string s = l.enter + dumps({l.restart, l.win}) + "echo entered\n" + matchPairs(l, 1) +
                        dumps({l.restart, l.win}) + "echo onemore\n" + tap(l, l.keys.size() - 1, 1) + "tick 4\n" +
                        tap(l, l.keys.size() - 1, 2) + dumps({l.restart, l.win}) + "echo won\n" + "tick 48\n" +
                        dumps({l.win}) + dumps(cards) + "echo rested\n" + "tap " + l.restart + "\n" +
                        dumps({l.restart, l.win}) + dumps(cards) + tap(l, 1, 2) + "tick 1\n";
        auto r = play(s);
        ASSERT_EQ(r.exit, 0) << r.err;
        for (const char* mark : {"entered", "onemore"}) {
            vocales::test::Run at = upTo(r, mark);
            EXPECT_FALSE(visibleOf(at, l.restart)) << mark;
            EXPECT_EQ(frameOf(at, l.win), 1) << mark;
        }
        vocales::test::Run won = upTo(r, "won");
        EXPECT_TRUE(visibleOf(won, l.restart));
        EXPECT_EQ(frameOf(won, l.win), 2);
        EXPECT_TRUE(playingOf(won, l.win));
        vocales::test::Run rested = upTo(r, "rested");
        EXPECT_FALSE(playingOf(rested, l.win));  // the win comes to rest within two seconds
        std::vector<std::string> want;
        for (auto& snd : l.sounds) {
            want.push_back(snd);
            want.push_back("praise");
        }
        want.push_back(l.sounds[1]);  // after the restart, a first card again
        EXPECT_EQ(heard(r), want);
        // all face down, the win clip back at rest, the button hidden, the cards dealt anew
        EXPECT_FALSE(visibleOf(r, l.restart));
        EXPECT_EQ(frameOf(r, l.win), 1);
        int moved = 0;
        for (auto& c : cards) {
            EXPECT_EQ(frameOf(rested, c), 45) << c;
            if (c != card(l, 1, 2)) {
                EXPECT_EQ(frameOf(r, c), 1) << c;
            }
            moved += dumpField(r.dump(c), "x") + dumpField(r.dump(c), "y") !=
                     dumpField(rested.dump(c), "x") + dumpField(rested.dump(c), "y");
        }
        EXPECT_GT(moved, 0);
    }
}

// Leaving by any button, with a pair found and a card up, and coming back gives a fresh game:
// every card down, the next press a first card, and all the pairs still to find.
TEST(Memory, LeavingAndComingBackGivesAFreshGame) {
    struct Way {
        const Level* level;
        const char* out;
        std::string back;
    };
    const std::string menuToMemory = "tap SiguienteMenuBT\ntap MemoriaBT\n";
    const std::vector<Way> ways = {
        {&kLevel1, "MasMemoriaBT", "tap BTAtrasnueve\n"},
        {&kLevel1, "BTAtrasocho", "tap BTSiguienteseis\n"},
        {&kLevel1, "BTSiguienteOcho", "tap BTAtrasROMPE\n"},
        {&kLevel1, "ahomeBTMemoria", menuToMemory},
        {&kLevel2, "BTAtrasnueve", "tap MasMemoriaBT\n"},
        {&kLevel2, "BTSiguienteNueve", "tap BTAtrasROMPE\ntap MasMemoriaBT\n"},
    };
    for (auto& w : ways) {
        const Level& l = *w.level;
        SCOPED_TRACE(std::string(l.title) + " by " + w.out);
        std::string s = l.enter + tap(l, 0, 1) + "tick 4\n" + tap(l, 0, 2) + tap(l, 1, 1) + "tick 2\n" + "tap " +
                        w.out + "\n" + w.back + dumps(allCards(l)) + "echo back\n" + matchPairs(l, 1) +
                        dumps({l.restart}) + "echo onemore\n" + matchPairs(l).substr(matchPairs(l, 1).size()) + dumps({l.restart});
        auto r = play(s);
        ASSERT_EQ(r.exit, 0) << r.err;
        vocales::test::Run back = upTo(r, "back");
        for (auto& c : allCards(l)) EXPECT_EQ(frameOf(back, c), 1) << c;
        std::vector<std::string> want = {l.sounds[0], "praise", l.sounds[1]};
        for (auto& snd : l.sounds) {
            want.push_back(snd);
            want.push_back("praise");
        }
        auto sounds = heard(r);
        // heard() starts at the last arrival: only the fresh game's sounds
        EXPECT_EQ(sounds, std::vector<std::string>(want.begin() + 3, want.end()));
        EXPECT_FALSE(visibleOf(upTo(r, "onemore"), l.restart));  // no win before the last pair
        EXPECT_TRUE(visibleOf(r, l.restart));
    }
}

TEST(Memory, TheSecondLevelHasNoHomeButton) {
    auto r = play(kToMemory2 + "tap ahomeBTMemoria\n");
    EXPECT_EQ(r.exit, 2);
}

namespace {
struct Slot {
    double tx, ty, cx, cy;  // touch area, card
};
const std::vector<Slot> kSlots1 = {{54, 92, 120, 171},   {193, 92, 258, 171},  {332, 92, 396, 171},
                                   {471, 92, 536, 171},  {613, 92, 678, 171},  {54, 245, 120, 324},
                                   {193, 245, 258, 324}, {332, 245, 396, 324}, {471, 245, 536, 324},
                                   {613, 245, 677, 324}};
const std::vector<Slot> kSlots2 = {
    {554, 49, 600, 105},  {256, 49, 302, 105},  {355, 49, 400, 105},  {453, 49, 499, 105},  {59, 49, 101, 105},
    {59, 165, 103, 222},  {157, 165, 204, 222}, {256, 165, 302, 222}, {355, 165, 400, 222}, {453, 165, 499, 222},
    {554, 165, 600, 222}, {157, 49, 204, 105},  {59, 285, 103, 339},  {157, 285, 204, 339}, {256, 285, 302, 339},
    {355, 285, 400, 339}, {453, 285, 499, 339}, {554, 285, 600, 339}};

double num(const std::string& dump, const char* key) { return std::stod(dumpField(dump, key)); }
}  // namespace

// Each deal puts every card on a slot of the level's table with its touch area on the same slot,
// one card a slot; over many deals every card lands in every slot about equally often.
TEST(Memory, TheDealPutsEveryCardInEverySlotAboutEquallyOften) {
    const int kDeals = 240;
    struct Check {
        const Level* level;
        const std::vector<Slot>* slots;
    };
    std::vector<std::string> names;
    for (const Level* l : kLevels)
        for (auto& c : allCards(*l)) {
            names.push_back(c);
            names.push_back(c + "BT");
        }
    std::string s = kToMemory1;
    for (int d = 0; d < kDeals; ++d) {
        for (auto& c : allCards(kLevel1)) s += "dump " + c + "\ndump " + c + "BT\n";
        s += "tap MasMemoriaBT\n";
        for (auto& c : allCards(kLevel2)) s += "dump " + c + "\ndump " + c + "BT\n";
        s += "tap BTAtrasnueve\n";
    }
    auto r = play(s);
    ASSERT_EQ(r.exit, 0) << r.err;
    for (Check ch : {Check{&kLevel1, &kSlots1}, Check{&kLevel2, &kSlots2}}) {
        SCOPED_TRACE(ch.level->title);
        const auto cards = allCards(*ch.level);
        const size_t n = cards.size();
        std::vector<std::vector<int>> count(n, std::vector<int>(n, 0));
        std::vector<std::vector<std::string>> cardDumps, touchDumps;
        for (auto& c : cards) {
            cardDumps.push_back(r.matching(" dump " + c + " "));
            touchDumps.push_back(r.matching(" dump " + c + "BT "));
            ASSERT_EQ(cardDumps.back().size(), size_t(kDeals));
        }
        for (int d = 0; d < kDeals; ++d) {
            std::set<size_t> used;
            for (size_t c = 0; c < n; ++c) {
                const std::string& cd = cardDumps[c][size_t(d)];
                const std::string& td = touchDumps[c][size_t(d)];
                size_t slot = n;
                for (size_t k = 0; k < n; ++k) {
                    const Slot& sl = (*ch.slots)[k];
                    if (num(cd, "x") == sl.cx && num(cd, "y") == sl.cy && num(td, "x") == sl.tx && num(td, "y") == sl.ty)
                        slot = k;
                }
                ASSERT_LT(slot, n) << "not on a slot: " << cd << " / " << td;
                used.insert(slot);
                ++count[c][slot];
            }
            EXPECT_EQ(used.size(), n) << "deal " << d;
        }
        // Pearson's statistic over the card-by-slot table: about its degrees of freedom for an
        // even deal; a deal that favours some slots lands far above.
        const double expected = double(kDeals) / double(n);
        double chi2 = 0;
        int least = kDeals, most = 0;
        for (auto& row : count)
            for (int v : row) {
                chi2 += (v - expected) * (v - expected) / expected;
                least = std::min(least, v);
                most = std::max(most, v);
            }
        const double df = double((n - 1) * (n - 1));
        EXPECT_LT(chi2, df + 5 * std::sqrt(2 * df));
        EXPECT_GT(least, 0);
        EXPECT_LT(most, 3 * expected);
    }
}

// A thousand presses on one card in one tick, every card pressed on every tick, leaving while
// cards turn: the counters stay in their ranges and nothing breaks.
TEST(Memory, AFistOfPressesKeepsTheCountersInRange) {
    vocales::test::Live live;
    vocales::Game& g = *live.game;
    g.start();
    live.ticks(25);
    auto tapName = [&](const std::string& name) {
        auto p = eng::paintedPoint(g.main->get(name));
        ASSERT_TRUE(p) << name;
        g.stage.press(*p);
        g.stage.release(*p);
    };
    const vocales::Memory& m = g.main->memory;
    auto inRange = [&] {
        EXPECT_TRUE(m.Memoria == 1 || m.Memoria == 2) << m.Memoria;
        EXPECT_TRUE(m.MemoriaNivel >= 0 && m.MemoriaNivel <= 4) << m.MemoriaNivel;
        EXPECT_TRUE(m.MemoriaN2 == 1 || m.MemoriaN2 == 2) << m.MemoriaN2;
        EXPECT_TRUE(m.MemoriaN2Nivel >= 0 && m.MemoriaN2Nivel <= 8) << m.MemoriaN2Nivel;
    };
    tapName("moldeMayusculaBT");
    tapName("SiguienteMenuBT");
    tapName("MemoriaBT");
    for (const Level* l : kLevels) {
        SCOPED_TRACE(l->title);
        const auto cards = allCards(*l);
        for (int i = 0; i < 1000; ++i) {
            tapName(cards[0] + "BT");
            inRange();
        }
        for (int t = 0; t < 120; ++t) {
            for (size_t c = 0; c < cards.size(); ++c) tapName(cards[(c * 7 + size_t(t)) % cards.size()] + "BT");
            inRange();
            live.ticks(1 + t % 5);
        }
        tapName(cards[1] + "BT");
        live.ticks(2);
        tapName(l == &kLevel1 ? "MasMemoriaBT" : "BTAtrasnueve");
        live.ticks(30);
        inRange();
        if (l == &kLevel2) break;
        tapName("BTAtrasnueve");
        tapName("MasMemoriaBT");
    }
}
