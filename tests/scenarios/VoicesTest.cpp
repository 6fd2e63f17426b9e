// SPDX-License-Identifier: GPL-3.0-or-later
// A grown-up's recordings take the place of the game's own voices.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Harness.hpp"
#include "engine/platform/Recordings.hpp"
#include "engine/platform/Voice.hpp"
#include "shell/Sounds.hpp"
#include "tests/Speech.hpp"

namespace fs = std::filesystem;
using namespace vocales;
using namespace vocales::test;

namespace {
// Each keep() below is told 44100 as well, so the rate given here and the rate given there have to
// change together.
std::vector<int16_t> aTake() { return eng::prepareVoice(speech({}), 44100, 5); }
}  // namespace

// The first game has three sources for a voice: the grown-up's folder, the machine's shared one
// and the shipped files. The second game checks what remains when the first two are taken away.
TEST(Voices, AKeptRecordingLoadsInPlaceOfTheShippedFileWhichStaysBehindIt) {
    std::string data = freshDir("voices"), shared = freshDir("shared-voices");
    eng::Recordings mine(data + "/voces"), machine(shared);
    ASSERT_TRUE(mine.keep("a", aTake(), 44100));
    ASSERT_TRUE(mine.keep("Busca_U", aTake(), 44100));
    ASSERT_TRUE(machine.keep("a", aTake(), 44100));  // the grown-up's own comes first
    ASSERT_TRUE(machine.keep("e", aTake(), 44100));
    ASSERT_TRUE(mine.keep("ponerpieza", aTake(), 44100));  // an effect: never offered, never taken
    // Written straight into the folder, past keep(), so a file of the right name exists but its
    // content cannot be played.
    std::ofstream(data + "/voces/Oso.wav") << "RIFF and nothing more";  // damaged: the shipped file plays

    eng::SilentAudio audio;
    GameOptions opt;
    opt.assetsDir = ASSETS;
    opt.dataDir = data;
    opt.sharedVoicesDir = shared;
    opt.audio = &audio;
    Game g(opt);
    std::string sonidos = std::string(ASSETS) + "/Sonidos/";
    // The vectors compare element by element, so the order of loading counts too. "a" is in both
    // folders and pairs with the grown-up's copy; "e" is in the shared one alone.
    EXPECT_EQ(audio.fallbacks, (std::vector<std::pair<std::string, std::string>>{
                                   {data + "/voces/a.wav", sonidos + "a.mp3"},
                                   {shared + "/e.wav", sonidos + "e.mp3"},
                                   {data + "/voces/Busca_U.wav", sonidos + "Busca_U.mp3"},
                               }));
    // Three reasons to load the shipped file directly: a damaged recording, an effect, and a vowel
    // nobody recorded.
    for (const char* shipped : {"Oso.mp3", "ponerpieza.mp3", "i.mp3"})
        EXPECT_NE(std::find(audio.paths.begin(), audio.paths.end(), sonidos + shipped), audio.paths.end()) << shipped;
    EXPECT_TRUE(g.main->sounds.recorded(vocales::Snd::ASonido));
    EXPECT_FALSE(g.main->sounds.recorded(vocales::Snd::OsoSonido));

    // `--voices DIR` puts the grown-up's folder elsewhere: the one beside the stores is not read.
    eng::SilentAudio other;
    // dataDir still points at the folder that holds "a" and "Busca_U", so an empty list shows that
    // voicesDir replaced it.
    opt.audio = &other;
    opt.sharedVoicesDir.clear();
    opt.voicesDir = freshDir("elsewhere");
    Game g2(opt);
    EXPECT_TRUE(other.fallbacks.empty());
}

TEST(Voices, TheTraceDoesNotSayWhereASoundComesFrom) {
    const std::string script = std::string(kToMenu) + "tap SiguienteMenuBT\ntap RompeBT\ntick 30\n";
    auto shipped = play(script);
    std::string data = freshDir("voices");
    eng::Recordings mine(data + "/voces");
    for (int s = 1; s <= int(vocales::Snd::armaelrompe); ++s)
        ASSERT_TRUE(mine.keep(vocales::recordingName(vocales::Snd(s)), aTake(), 44100));
    auto recorded = play(script, 1, data);
    ASSERT_EQ(recorded.exit, 0) << recorded.err;
    EXPECT_EQ(recorded.trace, shipped.trace);
    // Without this, two traces that mention no sound at all would also compare equal.
    EXPECT_FALSE(recorded.matching("sound ").empty());
}
