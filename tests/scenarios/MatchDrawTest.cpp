// SPDX-License-Identifier: GPL-3.0-or-later
// Match drawing through the driver: lines from vowels to pictures, the retry, the win, the
// shuffle, the pen and every way out.
#include <cmath>
#include <map>
#include <set>

#include "Harness.hpp"
#include "app/Game.hpp"
#include "engine/draw/Render.hpp"
#include "tests/Pixels.hpp"

using vocales::test::dumpField;
using vocales::test::freshDir;
using vocales::test::kToMenu;
using vocales::test::play;
using vocales::test::Run;

namespace {

// A position in stage coordinates, the form in which the driver's press, move and tap commands
// take their arguments.
struct P {
    double x, y;
};

// The five vowels come first and the pictures follow in the same order, so entry i and entry i + 5
// form a pair.
const char* kClips[] = {"apractica",     "epractica",        "ipractica",    "opractica",   "upractica",
                        "avionpractica", "estrellapractica", "islapractica", "osopractica", "uvaspractica"};
// Index i here and index i in kPictures form a matching pair (apractica with avionpractica, and so
// on). The tests that draw several pairs in a loop rely on that order, so both arrays must change
// together.
const char* kVowels[] = {"apractica", "epractica", "ipractica", "opractica", "upractica"};
const char* kPictures[] = {"avionpractica", "estrellapractica", "islapractica", "osopractica", "uvaspractica"};

// Each script starts with this prefix, because a run starts from launch and keeps nothing of the
// run before.
const std::string kToMatch = std::string(kToMenu) + "tap UneBT\n";

// Reads one pressable point per clip out of a finished run, so all ten clips must have been dumped
// in it.
std::map<std::string, P> pointsOf(const Run& r) {
    std::map<std::string, P> out;
    for (auto* c : kClips) {
        eng::Point p = r.dumped(c).point.value();
        out[c] = {p.x, p.y};
    }
    return out;
}

// Where the ten clips stand after `prefix` (the same script always lays them out the same).
std::map<std::string, P> layoutAfter(const std::string& prefix, uint64_t seed = 1) {
    // This is a run of its own, made just to read positions. A caller then plays a second script
    // from the same prefix and aims at these points, which holds only while both runs use the same
    // seed. Callers that give play no seed count on its default dealing the same layout as seed 1
    // here.
    std::string s = prefix;
    for (auto* c : kClips) s += std::string("dump ") + c + "\n";
    return pointsOf(play(s, seed));
}

// Stream output drops trailing zeros: 470 becomes "470" and 168.75 stays "168.75", where
// std::to_string would give "470.000000". Text comparisons with dump fields depend on this short
// form.
std::string num(double v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

// A stroke from a to b in small steps.
std::string line(P a, P b) {
    // One press, eight moves at equal eighths and a release on the end point. From 150 to 300 the
    // moves land on 168.75, 187.5 and so on up to exactly 300. When a equals b the moves all stay
    // in place, which makes the stroke a tap.
    std::string s = "press " + num(a.x) + " " + num(a.y) + "\n";
    for (int i = 1; i <= 8; ++i)
        s += "move " + num(a.x + (b.x - a.x) * i / 8) + " " + num(a.y + (b.y - a.y) * i / 8) + "\n";
    return s + "release " + num(b.x) + " " + num(b.y) + "\n";
}

// A point on the backdrop between the two rows, away from every clip.
const P kEmpty{470, 232};

size_t count(const Run& r, const std::string& part) { return r.matching(part).size(); }

// The shapes layer reports "none" as its point when nothing is painted on it, so this tells an
// empty drawing from one with lines.
bool noLines(const Run& r) { return dumpField(r.dump("shapes"), "point") == "none"; }

// The stage pixel at a point of a screenshot.
uint32_t pixel(const std::string& png, P at) { return vocales::test::Picture::load(png).rgb(int(at.x), int(at.y)); }

}  // namespace

// The first line runs from vowel to picture and the second from picture to vowel. The check clip
// is dumped after the first one; the second is proved by silence, since a wrong release would play
// the retry sound.
TEST(MatchDraw, ALineEitherWayBetweenAVowelAndItsPictureMatches) {
    auto at = layoutAfter(kToMatch);
    auto r = play(kToMatch + line(at["apractica"], at["avionpractica"]) + "dump ChequeBienMC\n" +
                  line(at["estrellapractica"], at["epractica"]) + "dump shapes\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(count(r, " sound "), 0u) << "a match shows its check and says nothing: " << r.text();
    // The check rests on frame 1 until a match sends it to 2. No tick passes before the dump, so
    // it is still there.
    EXPECT_EQ(dumpField(r.dump("ChequeBienMC"), "frame"), "2");
    EXPECT_FALSE(noLines(r)) << "matched lines stay drawn";
}

// A stage box from a dump: left, top, right, bottom.
struct Box {
    // Edges in stage coordinates with y growing downwards, so t is smaller than b and adding to t
    // moves into the box.
    double l, t, r, b;
    P centre() const { return {(l + r) / 2, (t + b) / 2}; }
};
Box boxOf(const std::string& dump) {
    eng::Rect r = vocales::test::parseDump(dump).box;
    return {r.left, r.top, r.right, r.bottom};
}

// A first run measures the cards. Each case then plays its own run from the same prefix, so the
// measured boxes still hold and the check can only come from that one line.
TEST(MatchDraw, EachVowelAndPictureIsACardThatTakesALineAnywhereOnIt) {
    auto where = play(kToMatch + "dump opractica.letra\ndump opractica\ndump osopractica\ndump islapractica\n"
                      "dump ipractica\n");
    ASSERT_EQ(where.exit, 0) << where.err;
    Box o = boxOf(where.dump("opractica.letra")), oCard = boxOf(where.dump("opractica"));
    Box bear = boxOf(where.dump("osopractica")), island = boxOf(where.dump("islapractica"));
    Box i = boxOf(where.dump("ipractica"));
    P middleOfO = o.centre();
    // Guards the cases below: if the middle of the O were the letter's own pressable point, a line
    // starting there would not show that the card takes the press.
    ASSERT_NE(dumpField(where.dump("opractica.letra"), "point"), num(middleOfO.x) + "," + num(middleOfO.y))
        << "the middle of the O holds no ink of the letter";
    // The end points lie 8 to 50 px inside the card edges, far from the drawn letter or picture,
    // so a hit there must come from the card itself.
    struct Case {
        const char* what;
        P from, to;
    } cases[] = {
        {"the middle of the O to the bear's card corner", middleOfO, {bear.l + 10, bear.b - 12}},
        {"the bear's card corner to the middle of the O", {bear.r - 10, bear.t + 10}, middleOfO},
        {"beside the I's stem to the island's card edge", {i.l + 10, i.t + 12}, {island.r - 8, island.t + 50}},
    };
    for (auto& c : cases) {
        auto r = play(kToMatch + line(c.from, c.to) + "dump ChequeBienMC\n");
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(dumpField(r.dump("ChequeBienMC"), "frame"), "2") << c.what;
        EXPECT_EQ(count(r, " sound "), 0u) << c.what << ": " << r.text();
    }
    // the rule stays what the clip paints: just off the card is empty space
    auto off = play(kToMatch + line(middleOfO, {bear.centre().x, bear.t - 3}) + "dump ChequeBienMC\n");
    // The release 3 px above the bear's top edge gives neither a check nor a retry sound, so it
    // counted as empty space and not as a wrong picture.
    EXPECT_EQ(dumpField(off.dump("ChequeBienMC"), "frame"), "1");
    EXPECT_EQ(count(off, " sound "), 0u) << off.text();
    // 135 is the narrowest gap between two columns of slots, from 106 to 241. A card below that
    // width cannot reach over a neighbour of the same size.
    EXPECT_LT(oCard.r - oCard.l, 135) << "cards stay clear of their neighbours";
}

// The cases cover a wrong picture, two vowels, a press and release on the same clip, and a start
// on nothing. What decides is that the release lands on a clip without completing a pair.
TEST(MatchDraw, AReleaseOnAClipThatCompletesNoPairWipesEverything) {
    auto at = layoutAfter(kToMatch);
    struct Case {
        const char* why;
        P from, to;
    } cases[] = {
        {"the bear to the vowel a", at["osopractica"], at["apractica"]},
        {"the vowel a to the vowel e", at["apractica"], at["epractica"]},
        {"the vowel a to the star", at["apractica"], at["estrellapractica"]},
        {"a tap on a picture", at["islapractica"], at["islapractica"]},
        {"from empty space to a vowel", kEmpty, at["upractica"]},
    };
    for (auto& c : cases) {
        // a good match first, so the wipe has something to take away
        auto r = play(kToMatch + line(at["opractica"], at["osopractica"]) + line(c.from, c.to) + "dump shapes\n" +
                      line(at["ipractica"], at["islapractica"]));
        // The shapes dump is taken before the last line, which would otherwise show up in it. That
        // last line is a right pair: if the wipe left the game in a bad state it would cause a
        // second retry, and the count below would be 2.
        ASSERT_EQ(r.exit, 0) << r.err;
        EXPECT_EQ(count(r, "sound Intentalodenuevo"), 1u) << c.why;
        EXPECT_EQ(dumpField(r.dump("shapes"), "point"), "none") << c.why << ": every line is gone";
    }
}

TEST(MatchDraw, AReleaseOnEmptySpaceJudgesNothingButForgetsItsStart) {
    auto at = layoutAfter(kToMatch);
    // a line from the picture to nowhere, then from nowhere to its vowel: no match, one retry
    auto r = play(kToMatch + line(at["uvaspractica"], kEmpty) + "dump shapes\n" + line(kEmpty, at["upractica"]));
    // Had the first line's start been remembered, the second line would have completed the pair
    // and no retry would sound. The single retry shows that each press begins with no start of its
    // own on empty space.
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(dumpField(r.dump("shapes"), "point"), "none") << "the first line stays";
    EXPECT_EQ(count(r, "sound Intentalodenuevo"), 1u);
    // a matched pair, then a line from its picture to nowhere takes the match back
    std::string five;
    for (int i = 0; i < 5; ++i) five += line(at[kVowels[i]], at[kPictures[i]]);
    // The count goes up to 1 with the first match, back to 0 with the line into empty space, then
    // up to 4. If the match were not taken back, the last line would make five and the win clip
    // would leave frame 1.
    auto lost = play(kToMatch + line(at["apractica"], at["avionpractica"]) + line(at["avionpractica"], kEmpty) +
                     line(at["epractica"], at["estrellapractica"]) + line(at["ipractica"], at["islapractica"]) +
                     line(at["opractica"], at["osopractica"]) + line(at["upractica"], at["uvaspractica"]) +
                     "dump GANOUNEMC\n");
    EXPECT_EQ(dumpField(lost.dump("GANOUNEMC"), "frame"), "1") << "only four pairs stand";
}

// The wrong line goes from u to the plane. The right line for u follows it: without the loss it
// would be the fifth match, with it the count is just 1. The shapes dump sits between the two so
// that it sees the wiped drawing.
TEST(MatchDraw, FourMatchesThenOneWrongReleaseLoseAll) {
    auto at = layoutAfter(kToMatch);
    std::string s = kToMatch;
    for (int i = 0; i < 4; ++i) s += line(at[kVowels[i]], at[kPictures[i]]);
    s += line(at["upractica"], at["avionpractica"]) + "dump shapes\n" + line(at["upractica"], at["uvaspractica"]) +
         "dump GANOUNEMC\ndump denuevoenPracBT\n";
    auto r = play(s);
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(dumpField(r.dump("shapes"), "point"), "none");
    EXPECT_EQ(dumpField(r.dump("GANOUNEMC"), "frame"), "1") << "the fifth match alone does not win";
    EXPECT_EQ(dumpField(r.dump("denuevoenPracBT"), "visible"), "0");
}

TEST(MatchDraw, FiveMatchesWinAndPlayAgainLaysTheClipsOutAfresh) {
    auto at = layoutAfter(kToMatch);
    std::string five;
    // Odd pairs, e and o, are drawn from the picture to the vowel and the others the opposite way,
    // so the win does not depend on direction.
    for (int i = 0; i < 5; ++i) five += (i % 2 ? line(at[kPictures[i]], at[kVowels[i]]) : line(at[kVowels[i]], at[kPictures[i]]));
    std::string afterWin = kToMatch + five + "tick 1\ndump GANOUNEMC\ndump denuevoenPracBT\ndump shapes\ntick 60\n" +
                           "dump GANOUNEMC\n";
    // Here the five lines are drawn again without pressing the play again button. The clips have
    // not moved, so the same coordinates still hit them, and a win must have set the count back
    // for five more matches to win.
    auto r = play(afterWin + five + "tick 2\ndump GANOUNEMC\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    auto wins = r.matching("dump GANOUNEMC");
    ASSERT_EQ(wins.size(), 3u);
    EXPECT_EQ(dumpField(wins[0], "playing"), "1");
    EXPECT_EQ(dumpField(r.dump("denuevoenPracBT"), "visible"), "1");
    EXPECT_NE(dumpField(r.dump("shapes"), "point"), "none") << "the lines stay after a win";
    EXPECT_EQ(dumpField(wins[1], "frame"), "40") << "the win rests on its calm last frame";
    EXPECT_EQ(dumpField(wins[1], "playing"), "0");
    // The two fields are joined as text: frame "4" and playing "1" after two ticks, not frame 41.
    EXPECT_EQ(dumpField(wins[2], "frame") + dumpField(wins[2], "playing"), "41") << "five more matches win again";
    EXPECT_EQ(count(r, " sound "), 0u) << "matches and wins are seen, not heard: " << r.text();

    // The second run takes the button's way instead. It puts the win clip back to frame 1 and
    // stopped, hides the button and empties the drawing, all before a tick passes.
    auto again = play(afterWin + "tap denuevoenPracBT\ndump denuevoenPracBT\ndump GANOUNEMC\ndump shapes\n");
    ASSERT_EQ(again.exit, 0) << again.err;
    EXPECT_EQ(dumpField(again.dump("denuevoenPracBT"), "visible"), "0");
    EXPECT_EQ(dumpField(again.dump("GANOUNEMC"), "frame"), "1");
    EXPECT_EQ(dumpField(again.dump("GANOUNEMC"), "playing"), "0");
    EXPECT_EQ(dumpField(again.dump("shapes"), "point"), "none");
    // The prefix must hold the tap as well, since the new layout exists only after it.
    auto fresh = layoutAfter(afterWin + "tap denuevoenPracBT\n");
    int moved = 0;
    // Each comparison adds 1 for a clip whose x or y differs. A shuffle may leave some clips where
    // they were, so one moved clip is enough.
    for (auto* c : kClips) moved += fresh[c].x != at[c].x || fresh[c].y != at[c].y;
    EXPECT_GT(moved, 0) << "a new layout";
}

TEST(MatchDraw, EveryLayoutPutsTheTenClipsOnTheTenSlots) {
    // Two rows, at y 125 and 340, share the same five columns.
    const std::set<std::pair<int, int>> slots = {{106, 125}, {241, 125}, {387, 125}, {540, 125}, {704, 125},
                                                 {106, 340}, {241, 340}, {387, 340}, {540, 340}, {704, 340}};
    std::set<std::string> layouts;
    for (uint64_t seed : {1, 2, 3, 4, 5}) {
        std::string s = kToMatch;
        for (auto* c : kClips) s += std::string("dump ") + c + "\n";
        auto r = play(s, seed);
        // A set keeps a repeated slot once, so two clips on one slot would leave nine entries and
        // fail the comparison. Equality therefore means one clip on each slot.
        std::set<std::pair<int, int>> used;
        std::string key;
        for (auto* c : kClips) {
            auto d = r.dump(c);
            // std::stoi stops at a decimal point, so a clip at 106.5 would also count as 106.
            used.insert({std::stoi(dumpField(d, "x")), std::stoi(dumpField(d, "y"))});
            // The positions are joined in the fixed order of kClips, so two keys are equal exactly
            // when the two layouts are.
            key += dumpField(d, "x") + "," + dumpField(d, "y") + ";";
        }
        EXPECT_EQ(used, slots) << "seed " << seed;
        layouts.insert(key);
    }
    // Different seeds may deal the same layout, so the test asks for no more than two distinct
    // ones among the five.
    EXPECT_GT(layouts.size(), 1u);
}

TEST(MatchDraw, ThePenTakesTheStepperAndThePickedColour) {
    // The screenshots go into a fresh directory, so a picture left by an earlier run cannot be
    // read in place of a new one.
    auto dir = freshDir("pen");
    auto shot = [&](const char* n) { return dir + "/" + n + ".png"; };
    // orange at first; a swatch's green survives a thickness change, the draw button and a retry
    std::string s = kToMatch + line({150, 230}, {300, 230}) + "tap c3PRA\ntap nsPRA.subir\n" +
                    line({150, 250}, {300, 250}) + "screenshot " + shot("green") + "\ndump SelectColorMCPRA\n" +
                    "tap drawBtnPRA\n" + line({150, 230}, {300, 230}) + "screenshot " + shot("afterdraw") + "\n" +
                    "tap cpPRA.botonColor\ntap muestra44\n" + line({150, 260}, {300, 260}) + "screenshot " +
                    shot("picked") + "\ndump SelectColorMCPRA\n" + "tap eraseAllBtnPRA\n" +
                    line({150, 230}, {300, 230}) + "screenshot " + shot("aftererase") + "\n";
    auto r = play(s);
    ASSERT_EQ(r.exit, 0) << r.err;
    // The selected colour clip is dumped once after the swatch and once after the picker. Its tint
    // is the expected colour of the pixels, so the test needs no fixed value for either.
    auto tints = r.matching("dump SelectColorMCPRA");
    ASSERT_EQ(tints.size(), 2u);
    std::string green = dumpField(tints[0], "tint");
    // x 225 is the middle of a line from 150 to 300. This line was drawn before the swatch was
    // tapped and the picture taken after, so a new colour must leave lines already drawn as they
    // are.
    EXPECT_EQ(pixel(shot("green"), {225, 230}), 0xff701du) << "the first line is orange";
    // The tint is dumped as hexadecimal text, hence base 16.
    EXPECT_EQ(pixel(shot("green"), {225, 250}), std::stoul(green, nullptr, 16));
    EXPECT_NE(pixel(shot("afterdraw"), {225, 250}), std::stoul(green, nullptr, 16)) << "the draw button clears";
    // This line was drawn after the clearing and is still green, so the draw button empties the
    // drawing and leaves the pen's colour alone.
    EXPECT_EQ(pixel(shot("afterdraw"), {225, 230}), std::stoul(green, nullptr, 16));
    std::string picked = dumpField(tints[1], "tint");
    EXPECT_NE(picked, green);
    EXPECT_EQ(pixel(shot("picked"), {225, 260}), std::stoul(picked, nullptr, 16)) << "the picker's colour draws";
    // The same holds for the erase-all button, now with the picked colour.
    EXPECT_EQ(pixel(shot("aftererase"), {225, 230}), std::stoul(picked, nullptr, 16));
    // thicker after the stepper: 14 px, so 6 px off the line's middle is still paint
    EXPECT_EQ(pixel(shot("green"), {225, 256}), std::stoul(green, nullptr, 16));
    // Half the thickness lies on each side of the middle. A 14 px line at y 250 reaches 257, so
    // 256 is paint; a 12 px line at 230 reaches 236, so 237 is clear.
    EXPECT_NE(pixel(shot("green"), {225, 237}), 0xff701du) << "the first line kept its 12 px";

    // a new visit draws orange again
    auto v = play(s + "tap ahomeBTPra\ntap UneBT\n" + line({150, 230}, {300, 230}) + "screenshot " + shot("again") +
                  "\ndump SelectColorMCPRA\n");
    EXPECT_EQ(pixel(shot("again"), {225, 230}), 0xff701du);
    // The indicator loses its tint on leaving, together with the pen's colour. If just one of them
    // were reset, the colour shown and the colour drawn would differ.
    EXPECT_EQ(dumpField(v.dump("SelectColorMCPRA"), "tint"), "none");
}

TEST(MatchDraw, EveryWayOutClearsTheDrawingAndStopsThePen) {
    struct Case {
        const char* button;
        const char* to;
        // True when the last volume set before the jump is 0, which is the case for the way back
        // to Tracing and not for the other two.
        bool silent;
        const char* back;  // the way back in
    } cases[] = {
        {"BTAtrasdos", "goto Tracing", true, "tap BTSiguientetres\n"},
        {"BTSiguientecuatro", "goto Balloons", false, "tap BTAtrascinco\n"},
        {"ahomeBTPra", "goto MainMenu", false, "tap UneBT\n"},
    };
    for (auto& c : cases) {
        // One line is finished and a second stroke is still held when the button is tapped. The
        // moves and the release then happen on the other screen, and two more moves follow after
        // coming back with no press. A pen left running would turn these moves into lines.
        auto r = play(kToMatch + line({150, 230}, {300, 230}) + "press 200 240\ntap " + c.button + "\n" +
                      "move 300 300\nrelease 300 300\n" + c.back + "move 350 240\nmove 400 250\ndump shapes\n");
        ASSERT_EQ(r.exit, 0) << c.button << ": " << r.err;
        // at(0) throws when the jump never happened, so a button that leads elsewhere fails here.
        // The index marks where the volume search must stop.
        auto go = r.index(r.matching(c.to).at(0));
        ASSERT_TRUE(go);
        // the last volume set before the jump (the new screen's letters may read the store first)
        std::string lastVolume;
        // Each hit replaces the one before, so the last volume line ahead of the jump is kept.
        for (size_t i = 0; i < *go; ++i)
            if (r.trace[i].find(" volume ") != std::string::npos) lastVolume = r.trace[i];
        EXPECT_EQ(lastVolume.find("volume 0") != std::string::npos, c.silent) << c.button;
        EXPECT_EQ(dumpField(r.dump("shapes"), "point"), "none") << c.button << ": no line, and no stroke left running";
    }
}

// Every press on the screen is the pen's and brings the sound back, whatever it lands on; a
// touch of the open colour palette is the palette's and neither draws nor judges.
TEST(MatchDraw, EveryPressTurnsTheSoundOnButThePalettesTouchesAreNotJudged) {
    auto at = layoutAfter(kToMatch);
    P vowel = at["apractica"];
    // The shuffle decides which vowels are in the top row (y 125, against 340 for the lower one),
    // so one has to be looked up. The last one found is used.
    for (auto* v : kVowels)
        if (at[v].y < 200) vowel = at[v];  // the top row, clear of the palette's panel
    // This press sets the volume too, so it is played before the "go" mark and stays out of the
    // count.
    const std::string openPalette = "tap cpPRA.botonColor\n";
    struct Case {
        const char* what;
        std::string before, tap;
        size_t retries;
    } cases[] = {
        {"the backdrop", "", "tap 470 232", 0},
        {"a vowel", "", "tap " + num(vowel.x) + " " + num(vowel.y), 1},
        {"a swatch", "", "tap c2PRA", 0},
        {"the thickness stepper", "", "tap nsPRA.subir", 0},
        {"the draw button", "", "tap drawBtnPRA", 0},
        {"the erase-all button", "", "tap eraseAllBtnPRA", 0},
        {"the picker's button", "", "tap cpPRA.botonColor", 0},
        {"a colour of the open palette", openPalette, "tap muestra44", 0},
        {"a vowel under the open palette", openPalette, "tap " + num(vowel.x) + " " + num(vowel.y), 0},
        {"a line from a vowel under the open palette", openPalette, line(vowel, kEmpty), 0},
    };
    for (auto& c : cases) {
        auto r = play(kToMatch + c.before + "echo go\n" + c.tap + "\necho done\ndump shapes\n");
        ASSERT_EQ(r.exit, 0) << c.what << ": " << r.err;
        // The script has no tick between the two marks, so both of them and the volume line carry
        // the same @25.
        auto go = r.index("@25 echo go"), done = r.index("@25 echo done");
        ASSERT_TRUE(go && done) << r.text();
        size_t volumes = 0;
        for (size_t i = *go; i < *done; ++i) volumes += r.trace[i] == "@25 volume 1";
        // Exactly one, even for the case that draws a whole line: the press sets the volume, its
        // moves and release do not.
        EXPECT_EQ(volumes, 1u) << c.what;
        EXPECT_EQ(count(r, "sound Intentalodenuevo"), c.retries) << c.what;
        // Only the palette cases have a step before the tap, so a non-empty `before` picks them
        // out.
        if (!c.before.empty()) {
            EXPECT_TRUE(noLines(r)) << c.what << ": the palette's touch draws nothing";
        }
    }
}

TEST(MatchDraw, TheMarkerFollowsTheFingerAndParks) {
    auto r = play(kToMatch + "press 150 240\nmove 180 250\ndump PuntoMC\nmove -300 -200\nmove 2000 1500\n" +
                  "dump PuntoMC\nrelease 2000 1500\ndump PuntoMC\ndump shapes\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    auto d = r.matching("dump PuntoMC");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(dumpField(d[0], "x") + "," + dumpField(d[0], "y"), "180,250");
    EXPECT_EQ(dumpField(d[1], "x") + "," + dumpField(d[1], "y"), "2000,1500") << "a stroke may leave the stage";
    // On release the marker jumps to its parking place at 1100,650, wherever the finger was.
    EXPECT_EQ(dumpField(d[2], "x") + "," + dumpField(d[2], "y"), "1100,650");
    // The stroke spans -300,-200 to 2000,1500, and the 12 px pen adds 6 px on every side: -300 - 6
    // is -306 and 2000 + 6 is 2006.
    EXPECT_EQ(dumpField(r.dump("shapes"), "box"), "-306,-206,2006,1506");
}

TEST(MatchDraw, AThousandQuickTapsAnywhere) {
    auto at = layoutAfter(kToMatch);
    std::string s = kToMatch;
    for (int i = 0; i < 1000; ++i) {
        // One tap in four aims at a clip. The rest are scattered by fixed arithmetic over x 0 to
        // 799 and y 80 to 399, so each run is the same: i = 1 taps 97,141.
        P p = i % 4 == 0 ? at[kClips[i % 10]] : P{double((i * 97) % 800), double(80 + (i * 61) % 320)};
        s += "tap " + num(p.x) + " " + num(p.y) + "\n";
        // Ticks are rare on purpose, so that up to fifty taps fall into one tick.
        if (i % 50 == 0) s += "tick 1\n";
    }
    s += "dump PuntoMC\ndump shapes\n";
    auto r = play(s);
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(dumpField(r.dump("PuntoMC"), "x"), "1100");
    EXPECT_EQ(dumpField(r.dump("shapes"), "point"), "none") << "taps leave no marks";
    // 250 of the thousand taps aim at a clip, and a tap on a clip completes no pair, so they alone
    // can bring more than 200 retries.
    EXPECT_GT(count(r, "sound Intentalodenuevo"), 200u);
}

// Straight into the game: counts the segments a move adds.
TEST(MatchDraw, RegisteringThePenTwiceStillAddsOneSegmentPerMove) {
    vocales::test::Live live(freshDir("segments"));
    auto& g = *live.game;
    live.openFromMenu("UneBT");
    live.tap("nsPRA.subir");  // the stepper's change registers the pen again
    auto& layer = *g.main->shapes;
    // The tap on the stepper is a press as well, so this makes sure it left no segment to upset
    // the count below.
    EXPECT_TRUE(layer.segments().empty());
    g.stage.press({150, 240});
    g.stage.move({160, 240});
    g.stage.move({170, 240});
    g.stage.release({170, 240});
    // The press and the release add nothing and each of the two moves adds one. A pen registered
    // twice would give four.
    ASSERT_EQ(layer.segments().size(), 2u);
    // The pen starts at 12 and one step of the stepper adds 2. Each segment carries its own pen,
    // which is how lines already drawn keep their look.
    EXPECT_EQ(layer.segments()[0].pen.thickness, 14);
    EXPECT_EQ(layer.segments()[0].pen.rgb, 0xff701du);
}
