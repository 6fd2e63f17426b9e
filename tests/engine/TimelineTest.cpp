// SPDX-License-Identifier: GPL-3.0-or-later
// The main timeline, clips and the order of one tick.
#include <string>
#include <vector>

#include "Fixture.hpp"

using eng::test::squareAt;
using eng::test::World;

namespace {
// Frames 1 to 3 hold box and the clip spin, frames 4 to 6 hold other and no clip, so playing from
// 3 into 4 changes every instance on the stage. The dot moves 10 for each clip frame: 0, 10, 20,
// 30.
const std::string kTwoScreens =
    "symbol Spinner frames=4\n  child dot - art=shapes.svg#small\n  key dot 1 x=0 ease=linear\n  key dot 4 x=30\nend\n"
    "screen A first=1 last=3\n" + squareAt("box", 0, 0) + "  child spin Spinner\nend\n"
    "screen B first=4 last=6\n" + squareAt("other", 0, 0) + "end\n";
}

// Steps are set by absolute frame, while the trace names scene and frame within it. Scene 2 starts
// at absolute frame 7, so the step on 8 is traced as 2:2.
TEST(Timeline, SetUpStepsRunOnJumpsAndWhenPlayingIntoThem) {
    World w(kTwoScreens, {{"Scene 1", 1, 6}, {"Scene 2", 7, 4}});
    std::vector<std::string> log;
    w.trace.setSink([&](const std::string& l) { log.push_back(l); });
    auto& t = w.stage->timeline();
    t.setStep(2, "Two", [&] { log.push_back("step 2"); });
    t.setStep(5, "Five", [&] { log.push_back("step 5"); t.stop(); });
    t.setStep(8, "Eight", [&] { log.push_back("step 8"); });
    t.gotoAndStop(2);
    // No step is set on frame 4, so this jump adds nothing to the log.
    t.gotoAndPlay(4);
    w.stage->tick();  // plays into 5, whose step stops it
    // Without the stop in step 5 this tick would move the timeline on to 6.
    w.stage->tick();
    EXPECT_EQ(t.absolute(), 5);
    t.gotoAndStop(2, "Scene 2");  // a scene name reaches that scene's frame
    t.gotoAndStop(1);             // a bare number: frame 1 of the scene shown now
    EXPECT_EQ(t.absolute(), 7);
    // Each goto line comes before its step's own entry, and the number after @ grows with the
    // ticks run so far. Frame 7 has no step and leaves no line.
    EXPECT_EQ(log, (std::vector<std::string>{"@0 goto Two 1:2", "step 2", "@1 goto Five 1:5", "step 5",
                                             "@2 goto Eight 2:2", "step 8"}));
}

TEST(Timeline, EnteringASpanMakesItsInstancesAfreshMovingWithinKeepsThem) {
    World w(kTwoScreens);
    auto& t = w.stage->timeline();
    t.gotoAndStop(1);
    // The address tells an instance that was kept from one made again, and the changed x tells
    // whether its state was reset. The pointer is of use only until the jump to 4 takes the box
    // off the stage.
    eng::Node* box = &w.get("box");
    box->x = 77;
    t.gotoAndStop(3);  // same span
    EXPECT_EQ(&w.get("box"), box);
    EXPECT_EQ(w.get("box").x, 77);
    t.gotoAndStop(4);
    EXPECT_EQ(w.stage->root().findDeep("box"), nullptr);
    t.gotoAndStop(2);
    EXPECT_EQ(w.get("box").x, 0);  // made afresh, as placed
}

TEST(Timeline, OneTickAdvancesTheTimelineThenClipsThenTickHandlers) {
    World w(kTwoScreens);
    auto& t = w.stage->timeline();
    std::vector<std::string> log;
    t.setStep(2, "Two", [&] { log.push_back("timeline"); });
    t.gotoAndPlay(1);
    auto& spin = w.get("spin");
    // The clip exists only once span A is shown, so its step is added after the jump. Timeline and
    // clip both stand on frame 1 here, so one tick brings both to frame 2 and runs both steps.
    spin.addStep(2, "s", [&](eng::Node&) { log.push_back("clip"); });
    w.stage->addTick("first", [&] { log.push_back("tick1"); });
    w.stage->addTick("second", [&] { log.push_back("tick2"); });
    w.stage->tick();
    EXPECT_EQ(log, (std::vector<std::string>{"timeline", "clip", "tick1", "tick2"}));
}

TEST(Timeline, ClipsMadeDuringATickStartOnTheNext) {
    World w(kTwoScreens);
    auto& t = w.stage->timeline();
    t.gotoAndStop(4);
    t.setStep(1, "One", [] {});
    t.setStep(4, "Four", [&] { t.gotoAndStop(1); });
    t.gotoAndPlay(3);  // a tick from now the timeline plays into 4, which jumps back into span A
    w.stage->tick();
    // Playing into 4 dropped the first spin, and the step's jump to 1 made another within the same
    // tick. Had that new clip also been advanced in this tick, it would read 2.
    EXPECT_EQ(w.get("spin").frame(), 1);
    w.stage->tick();
    EXPECT_EQ(w.get("spin").frame(), 2);
}

TEST(Timeline, ClipKeysAnimateStopsStopAndStepsRunOnTheirFrame) {
    // The dot goes from 0 to 20 over frames 1 to 3, then holds until 100 on frame 5. The hide key
    // on frame 4 gives no x, so it must not disturb the held place, and it is written after the
    // key for 5 although its frame comes earlier.
    World w("symbol Bouncer frames=5 stop=3\n  child dot - art=shapes.svg#small\n"
            "  key dot 1 x=0 ease=linear\n  key dot 3 x=20 ease=hold\n  key dot 5 x=100\n  key dot 4 hide\nend\n"
            "screen A first=1 last=1\n  child b Bouncer\nend\n");
    w.stage->timeline().gotoAndStop(1);
    auto& b = w.get("b");
    auto& dot = w.get("dot");
    int steps = 0;
    b.addStep(2, "count", [&](eng::Node&) { ++steps; });
    b.addStep(2, "count", [&](eng::Node&) { steps += 100; });  // same name: not added
    EXPECT_TRUE(b.playing());
    w.stage->tick();
    // Frame 2 is halfway between the keys on 1 and 3, so x is 10.
    EXPECT_DOUBLE_EQ(dot.x, 10);
    w.stage->tick();
    EXPECT_EQ(b.frame(), 3);
    EXPECT_FALSE(b.playing());
    w.stage->tick();
    EXPECT_EQ(b.frame(), 3);
    // The clip's own stop on 3 holds it while it plays, but a jump can go past it.
    b.gotoAndStop(4);
    EXPECT_DOUBLE_EQ(dot.x, 20);  // held until frame 5
    EXPECT_FALSE(dot.visible);
    b.gotoAndPlay(2);
    // One run came from playing into frame 2 and one from this jump, which runs the step without
    // waiting for a tick. Had the second step replaced the first, or joined it, hundreds would
    // show here.
    EXPECT_EQ(steps, 2);
}

// Each text must be refused either while loading or by check(), with a message holding the given
// piece. Lines count from 1, so a fault just below the opening line is reported at 2. The sound
// frames 0, 5 and 2.5 lie below, above and between the frames of a four-frame clip.
TEST(Timeline, BrokenLayoutsNameTheirLine) {
    eng::ArtLibrary art(FIXTURES);
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"symbol A\n  child x - art=missing.svg#a\nend\n", "test.layout:2: art file missing"},
        {"symbol A\n  child x - art=shapes.svg#nothere\nend\n", "has no element \"nothere\""},
        {"symbol A\n  frobnicate\nend\n", "test.layout:2: unknown word"},
        {"symbol A\n  child x - art=shapes.svg#square x=ten\nend\n", "not a number: ten"},
        {"symbol A\n", "block not closed"},
        {"screen S first=1\n  child x Nope\nend\n", "unknown symbol: Nope"},
        {"symbol A\n  child x - text=a font=NoSuchFontAtAll size=10\nend\n", "is not installed"},
        {"screen S first=1\n  sound 1 ping\nend\n", "test.layout:2: sound outside a symbol"},
        {"symbol A frames=4\n  sound 2\nend\n", "sound needs a frame and a sound name"},
        {"symbol A frames=4\n  sound 5 ping\nend\n", "test.layout:2: sound frame not a frame of the clip: 5"},
        {"symbol A frames=4\n  sound 0 ping\nend\n", "not a frame of the clip: 0"},
        {"symbol A frames=4\n  sound 2.5 ping\nend\n", "not a frame of the clip: 2.5"},
        {"symbol A frames=4\n  sound two ping\nend\n", "not a number: two"},
    };
    for (auto& c : cases) {
        // A new layout for each case keeps a half-read symbol A from meeting the next case's
        // symbol A.
        eng::Layout l(art);
        try {
            l.loadText(c.text, "test.layout");
            l.check();
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const eng::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(Timeline, ClipFrameSoundsStartEachTimeTheClipShowsTheirFrame) {
    World w("symbol Talker frames=6 stop=6\n  sound 2 hello\n  sound 4 word\n  sound 4 other\nend\n"
            "screen A first=1 last=1\n  child t Talker stopped\nend\n");
    std::vector<std::string> heard;
    w.layout.onSound([&](const std::string& f) { heard.push_back(f); });
    w.stage->timeline().gotoAndStop(1);
    auto& t = w.get("t");
    // The clip is placed stopped, so it stays on frame 1 however many ticks pass.
    for (int i = 0; i < 8; ++i) w.stage->tick();
    EXPECT_TRUE(heard.empty()) << "a resting clip says nothing";
    t.gotoAndPlay(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"hello"})) << "the jump shows frame 2 at once";
    // The ticks reach frame 4, where both sounds start in the order of their lines, and then frame
    // 6, where the clip stops. A clip that looped would say hello again.
    for (int i = 0; i < 8; ++i) w.stage->tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"hello", "word", "other"}));
    t.gotoAndPlay(3);  // past the first sound: only what is still to come
    t.gotoAndStop(4);
    t.gotoAndStop(4);
    // Frame 3 has no sound. Each of the two jumps to 4 adds word and other, even the second, which
    // starts from frame 4 itself.
    EXPECT_EQ(heard, (std::vector<std::string>{"hello", "word", "other", "word", "other", "word", "other"}));
    // and the game is asked which names it can play
    EXPECT_NO_THROW(w.layout.checkSounds([](const std::string&) { return true; }));
    try {
        w.layout.checkSounds([](const std::string& f) { return f != "other"; });
        ADD_FAILURE() << "an unknown sound was accepted";
    } catch (const eng::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("test.layout:4: unknown sound: other"), std::string::npos) << e.what();
    }
}

TEST(Timeline, AClipASetUpStepPlaysShowsItsFrameOnThatTick) {
    // Both a resting clip and one already playing, sent to frame 2 by a step the timeline
    // reaches by itself, show frame 2 on that tick and move on the next.
    World w(kTwoScreens);
    auto& t = w.stage->timeline();
    t.gotoAndStop(1);
    auto& spin = w.get("spin");
    // The clip is already playing, so a tick that also advanced it after the step's jump to 2
    // would leave it on 3.
    spin.gotoAndPlay(3);
    t.setStep(2, "Two", [&] { spin.gotoAndPlay(2); });
    t.gotoAndPlay(1);
    w.stage->tick();
    EXPECT_EQ(spin.frame(), 2);
    w.stage->tick();
    // Two ticks from frame 1 bring the timeline to 3, still inside span A, so the reference to
    // spin stays good for the second half of the test.
    EXPECT_EQ(spin.frame(), 3);
    spin.gotoAndStop(1);
    t.gotoAndPlay(1);
    w.stage->tick();
    EXPECT_EQ(spin.frame(), 2);
}
