// SPDX-License-Identifier: GPL-3.0-or-later
// The sound files, the audio service on a real mixer (with SDL's dummy device), the praise
// and disapproval voices, and the volume rule of the menu.
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Harness.hpp"
#include "engine/platform/sdl/Decode.hpp"
#include "engine/platform/sdl/SdlAudio.hpp"
#include "shell/Sounds.hpp"

namespace fs = std::filesystem;
using vocales::test::kToMenu;
using vocales::test::play;

namespace {

struct Expected {
    std::string file;
    double minS, maxS;
};

std::vector<Expected> expectedSounds() {
    std::ifstream in(std::string(ASSETS) + "/../tools/sounds.tsv");
    std::vector<Expected> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ss(line);
        Expected e;
        std::string kind;
        if (std::getline(ss, e.file, '\t') && std::getline(ss, kind, '\t') && ss >> e.minS >> e.maxS) out.push_back(e);
    }
    return out;
}

// Opens SDL's audio on the dummy device for the life of a test.
struct Sound : ::testing::Test {
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

}  // namespace

TEST_F(Sound, EveryCatalogueFileExistsDecodesAndSoundsForAsLongAsItShould) {
    auto expected = expectedSounds();
    ASSERT_EQ(expected.size(), 28u);
    const int rate = 44100;
    const std::atomic<bool> going{false};
    for (auto& entry : vocales::soundCatalogue()) {
        std::string file = fs::path(entry.file).filename().string();
        auto it = std::find_if(expected.begin(), expected.end(), [&](auto& e) { return e.file == file; });
        ASSERT_NE(it, expected.end()) << file << " has no expected length";
        auto c = eng::decodeSound(std::string(ASSETS) + "/" + entry.file, rate, going);
        ASSERT_NE(c, nullptr) << file;
        double seconds = double(c->frames()) / rate;
        EXPECT_GE(seconds, it->minS) << file;
        EXPECT_LE(seconds, it->maxS) << file;
        double sum = 0;
        for (int16_t v : c->pcm) sum += double(v) * v;
        double rmsDb = 20 * std::log10(std::sqrt(sum / double(c->pcm.size())) / 32768.0 + 1e-12);
        EXPECT_GT(rmsDb, -40) << file << " is nearly silent";
    }
}

TEST_F(Sound, TheSameEffectTwiceIsTwoPlaybacksAndBusyChannelsMakeMore) {
    eng::SdlAudio audio;
    ASSERT_TRUE(audio.open());
    auto id = audio.load(std::string(ASSETS) + "/Sonidos/IntentalodeNuevo.mp3");
    // Both are decoded before anything plays: the tune takes long on a slow machine, and the
    // effects must still be sounding when the music starts.
    auto music = audio.load(std::string(ASSETS) + "/Sonidos/PomarelInstrumental.mp3");
    ASSERT_TRUE(audio.loaded(id));
    ASSERT_TRUE(audio.loaded(music));  // decoded on the loader thread: wait for it
    audio.play(id);
    audio.play(id);
    EXPECT_EQ(audio.playing(), 2);
    for (int i = 0; i < 40; ++i) audio.play(id);  // more than the channels made at the start
    EXPECT_EQ(audio.playing(), 42);
    audio.startMusic(music, 9999, 0.3, 0.3);
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_EQ(audio.playing(), 43);  // the music never took an effect's channel, nor they its
    audio.stopMusic();
    EXPECT_FALSE(audio.musicPlaying());
    EXPECT_EQ(audio.playing(), 42);
}

TEST_F(Sound, MissingEmptyOrBrokenFilesPlaySilenceAndTheGameStarts) {
    // A copy of the assets where some sounds are gone, empty or not MP3 at all.
    std::string dir = vocales::test::freshDir("broken-assets");
    fs::copy(std::string(ASSETS), dir, fs::copy_options::recursive);
    fs::remove(dir + "/Sonidos/a.mp3");
    std::ofstream(dir + "/Sonidos/genial.mp3", std::ios::trunc).close();
    std::ofstream(dir + "/Sonidos/PomarelInstrumental.mp3", std::ios::binary | std::ios::trunc) << "ID3 not really";
    std::ofstream(dir + "/Sonidos/zas.mp3", std::ios::binary | std::ios::trunc) << std::string(5000, '\xff');
    eng::SdlAudio audio;
    ASSERT_TRUE(audio.open());
    for (const char* f : {"a.mp3", "genial.mp3", "PomarelInstrumental.mp3", "zas.mp3"}) {
        auto id = audio.load(dir + "/Sonidos/" + f);
        EXPECT_FALSE(audio.loaded(id)) << f;
        audio.play(id);  // silence, no harm
    }
    audio.startMusic(audio.load(dir + "/Sonidos/PomarelInstrumental.mp3"), 9999, 1, 1);
    EXPECT_FALSE(audio.musicPlaying());
    // The whole game runs on the broken copy.
    auto r = play(std::string(kToMenu) + "tap colorearBT\n", 1, {}, dir);
    EXPECT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(r.has("@25 goto Coloring 2:4"));
}

TEST_F(Sound, ASoundOrTuneThatIsAFifoOrEndlessIsSilenceAndHoldsUpNoOtherSoundNorQuitting) {
    std::string dir = vocales::test::freshDir("special-sounds");
    ASSERT_EQ(::mkfifo((dir + "/fifo.mp3").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir + "/zero.mp3");
    ::alarm(60);  // a loader stuck on one of them fails the test rather than hanging it
    {
        eng::SdlAudio audio;
        ASSERT_TRUE(audio.open());
        auto tune = audio.loadMusic(dir + "/fifo.mp3");
        auto fifo = audio.load(dir + "/fifo.mp3"), zero = audio.load(dir + "/zero.mp3");
        auto voice = audio.load(std::string(ASSETS) + "/Sonidos/IntentalodeNuevo.mp3");
        audio.startMusic(tune, 9999, 1, 0);
        EXPECT_TRUE(audio.loaded(voice));
        EXPECT_FALSE(audio.loaded(fifo));
        EXPECT_FALSE(audio.loaded(zero));
        EXPECT_FALSE(audio.musicPlaying());
        audio.play(voice);
        EXPECT_EQ(audio.playing(), 1);
    }
    ::alarm(0);
}

TEST_F(Sound, SoundsAskedForWhileTheCatalogueLoadsPlayLateAndQuittingThenIsSafe) {
    const std::string dir = std::string(ASSETS) + "/Sonidos/";
    {
        // Asked for at once, before the loader can have decoded them: played once ready.
        eng::SdlAudio audio;
        ASSERT_TRUE(audio.open());
        auto tune = audio.loadMusic(dir + "PomarelInstrumental.mp3");  // read as it plays
        auto voice = audio.load(dir + "IntentalodeNuevo.mp3");
        auto broken = audio.load(dir + "no-such-file.mp3");
        audio.startMusic(tune, 9999, 0.3, 0.3);
        audio.play(voice);
        audio.play(voice);
        audio.play(broken);
        audio.finishLoading();
        EXPECT_TRUE(audio.musicPlaying());
        EXPECT_EQ(audio.playing(), 3);  // the music and both voices; the broken file, silence
    }
    {
        // The music stopped before its file was ready never starts.
        eng::SdlAudio audio;
        auto tune = audio.loadMusic(dir + "PomarelInstrumental.mp3");
        audio.startMusic(tune, 9999, 1, 0);
        audio.stopMusic();
        audio.finishLoading();
        EXPECT_FALSE(audio.musicPlaying());
    }
    // Quitting while the whole catalogue still loads, with sounds waiting: no crash or race
    // (the sanitizers watch), and no waiting for every file.
    for (int i = 0; i < 3; ++i) {
        eng::SdlAudio audio;
        eng::Trace trace;
        eng::SeededRandom random(1);
        vocales::Sounds s(audio, trace, random);
        s.load(ASSETS);
        s.startMusic(2);
        s.play(vocales::Snd::Genial);
    }
}

TEST_F(Sound, MusicReadAsItPlaysSoundsAsTheDecodedTuneAtTheSameLevelAndBalance) {
    // SDL's disk driver writes what the mixer makes to a file, in real time.
    struct Level {
        double left, right;
    };
    auto record = [](bool stream, const std::string& file) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        {
            eng::SdlAudio audio;
            std::string tune = std::string(ASSETS) + "/Sonidos/PomarelInstrumental.mp3";
            auto id = stream ? audio.loadMusic(tune) : audio.load(tune);
            audio.finishLoading();
            audio.startMusic(id, 9999, 0.6, 0.3);
            SDL_Delay(1200);
        }
        std::ifstream in(file, std::ios::binary);
        std::vector<int16_t> pcm(44100 * 2 * 4);
        in.read(reinterpret_cast<char*>(pcm.data()), std::streamsize(pcm.size() * 2));
        size_t n = size_t(in.gcount()) / 4, at = 0, frames = 0;
        while (at < n && pcm[2 * at] == 0 && pcm[2 * at + 1] == 0) ++at;  // the silence before it starts
        double l = 0, r = 0;
        for (; at < n && frames < 22050; ++at, ++frames) {
            l += double(pcm[2 * at]) * pcm[2 * at];
            r += double(pcm[2 * at + 1]) * pcm[2 * at + 1];
        }
        return frames ? Level{std::sqrt(l / double(frames)), std::sqrt(r / double(frames))} : Level{0, 0};
    };
    std::string dir = vocales::test::freshDir("disk-audio");
    Level streamed = record(true, dir + "/streamed.raw"), decoded = record(false, dir + "/decoded.raw");
    ASSERT_GT(decoded.right, 100) << "the decoded tune is heard";
    // Each side as loud as the mixer's own volume and panning make the decoded tune.
    EXPECT_NEAR(streamed.left / decoded.left, 1, 0.03);
    EXPECT_NEAR(streamed.right / decoded.right, 1, 0.03);
}

TEST_F(Sound, AnEffectKeptAsItsFileSoundsAsItsDecodedSamplesFrameForFrame) {
    // Every file of the catalogue (the voices are mono, the tune stereo), mixed at half volume
    // by two mixers: one from the decoded samples, one decoding the kept bytes as it plays.
    const std::atomic<bool> going{false};
    const size_t chunk = 1000;  // not a whole number of the decoder's frames
    for (auto& entry : vocales::soundCatalogue()) {
        std::string path = std::string(ASSETS) + "/" + entry.file;
        auto pcm = eng::decodeSound(path, 44100, going);
        auto kept = eng::keepEffect(path, 44100, going);
        ASSERT_NE(pcm, nullptr) << entry.file;
        ASSERT_NE(kept.mp3, nullptr) << entry.file;
        EXPECT_EQ(kept.pcm, nullptr) << entry.file;
        EXPECT_EQ(kept.frames, pcm->frames()) << entry.file;
        EXPECT_LT(kept.mp3->size() * 4, pcm->pcm.size() * sizeof(int16_t)) << entry.file << " is kept small";
        eng::Mixer decoded(44100), read(44100);
        decoded.setEffectGain(0.5f);
        read.setEffectGain(0.5f);
        decoded.play(pcm);
        read.play(eng::openEffect(kept.mp3, 44100, kept.frames));
        ASSERT_EQ(read.voices(), 1) << entry.file;
        std::vector<int16_t> a(2 * chunk), b(2 * chunk);
        size_t differ = 0, at = 0;
        for (; decoded.voices() > 0 && at <= pcm->frames(); at += chunk) {
            decoded.mix(a.data(), chunk);
            read.mix(b.data(), chunk);
            differ += a != b;
        }
        read.mix(b.data(), chunk);
        EXPECT_EQ(differ, 0u) << entry.file;
        EXPECT_EQ(read.voices(), 0) << entry.file << " ends with its samples";
    }
    // Bytes that are no sound: nothing to play, and nothing breaks.
    for (const char* bytes : {"", "not a sound at all", "ID3\x04\x00\x00\x00\x00\x00\x7f"}) {
        auto r = eng::openEffect(std::make_shared<const std::string>(bytes), 44100, 0);
        std::vector<int16_t> out(2 * chunk);
        if (r) {
            EXPECT_EQ(r->read(out.data(), chunk), 0u);
        }
    }
}

TEST_F(Sound, TheTuneReadAsItPlaysGivesTheFilesOwnSamplesWhereverItGoes) {
    const std::string tune = std::string(ASSETS) + "/Sonidos/PomarelInstrumental.mp3";
    const std::atomic<bool> going{false};
    auto whole = eng::decodeSound(tune, 44100, going);
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->channels, 2);
    size_t length = eng::tuneLength(tune, 44100);
    EXPECT_EQ(length, whole->frames());
    auto reader = eng::openTune(tune, 44100, length);
    ASSERT_NE(reader, nullptr);
    // From the start, then on past a jump back into bytes already read, a jump far on, and
    // one to the last frames.
    struct Step {
        const char* what;
        long to;  // -1: read on from where it stands
        size_t frames;
    } steps[] = {{"the start", -1, 70000},      {"on", -1, 30000},
                 {"back a little", 90000, 4000}, {"back to the start", 0, 3000},
                 {"far on", 2000000, 8000},      {"the end", long(whole->frames()) - 500, 500}};
    size_t at = 0;
    std::vector<int16_t> got;
    for (auto& step : steps) {
        if (step.to >= 0) {
            ASSERT_TRUE(reader->seek(size_t(step.to))) << step.what;
            at = size_t(step.to);
        }
        got.assign(step.frames * 2, 0);
        ASSERT_EQ(reader->read(got.data(), step.frames), step.frames) << step.what;
        // After a jump the decoder starts afresh a few frames before, and may round a sample
        // one apart from the continuous decoding (seen on arm64); a reader astray is far off.
        int off = 0;
        for (size_t i = 0; i < step.frames * 2; ++i) off += std::abs(got[i] - whole->pcm[at * 2 + i]) > 2;
        EXPECT_EQ(off, 0) << step.what << ": samples unlike the file's";
        at += step.frames;
    }
    EXPECT_EQ(reader->read(got.data(), 100), 0u) << "nothing past the end";
}

TEST_F(Sound, MixerTenVoicesAtOnceNeverClipWhileOneVoiceKeepsItsLevel) {
    // Recorded by SDL's disk driver in real time, so the plays asked for together start in the
    // same buffer.
    std::string dir = vocales::test::freshDir("disk-audio");
    const std::string pop = std::string(ASSETS) + "/Sonidos/balloon_Boom.mp3";
    auto record = [&](int voices, const std::string& file) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        std::vector<int16_t> reference;
        {
            eng::SdlAudio audio;
            auto id = audio.load(pop);
            EXPECT_TRUE(audio.loaded(id));
            for (int i = 0; i < voices; ++i) audio.play(id);
            for (int i = 0; i < 20000 && audio.playing() > 0; ++i) SDL_Delay(1);  // a bound, not a timing
            const std::atomic<bool> going{false};
            if (auto c = eng::decodeSound(pop, 44100, going)) reference = c->pcm;  // the file's own samples
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::ifstream in(file, std::ios::binary);
        std::vector<int16_t> pcm(size_t(fs::file_size(file)) / 2);
        in.read(reinterpret_cast<char*>(pcm.data()), std::streamsize(pcm.size() * 2));
        return std::pair{pcm, reference};
    };
    auto peak = [](const std::vector<int16_t>& pcm) {
        int p = 0;
        for (int16_t s : pcm) p = std::max(p, std::abs(int(s)));
        return p;
    };
    auto [one, file] = record(1, dir + "/one.raw");
    auto ten = record(10, dir + "/ten.raw").first;
    int fullScale = 0;
    for (int16_t s : ten) fullScale += s >= 32767 || s <= -32767;
    EXPECT_EQ(fullScale, 0) << "samples of ten voices at full scale";
    EXPECT_GT(peak(ten), peak(one) * 4 / 3) << "ten voices are louder than one";
    // One voice alone: the file's own samples, neither limited nor scaled.
    ASSERT_GT(peak(file), 10000);
    EXPECT_EQ(peak(one), peak(file));
}

TEST_F(Sound, PraiseAndDisapprovalPickTheirVoiceFromTheDraw) {
    struct Case {
        double fraction;
        const char* praise;
        const char* disapproval;
    } cases[] = {{0.0, "MuyBien", "Noho"},   {0.24, "MuyBien", "Noho"}, {0.25, "Genial", "Noho"},
                 {0.34, "Genial", "ahah"},   {0.5, "MuyBien", "ahah"},  {0.67, "MuyBien", "Intentalodenuevo"},
                 {0.75, "Bienvoz", "Intentalodenuevo"}, {0.999, "Bienvoz", "Intentalodenuevo"}};
    for (auto& c : cases) {
        eng::Trace trace;
        std::vector<std::string> log;
        trace.setSink([&](const std::string& l) { log.push_back(l); });
        eng::SilentAudio audio;
        vocales::test::QueuedRandom random;
        random.next = {c.fraction, c.fraction};
        vocales::Sounds s(audio, trace, random);
        s.load(ASSETS);
        s.SonidoAprobacion();
        s.SonidoDesprobacion();
        EXPECT_EQ(log, (std::vector<std::string>{std::string("@0 sound ") + c.praise,
                                                 std::string("@0 sound ") + c.disapproval}))
            << c.fraction;
        EXPECT_EQ(s.ransonido, int(c.fraction * 4));
        EXPECT_EQ(s.ransonidoNO, int(c.fraction * 3));
    }
}

TEST_F(Sound, OverManyDrawsVeryGoodComesTwiceAsOften) {
    eng::Trace trace;
    std::map<std::string, int> heard;
    trace.setSink([&](const std::string& l) { ++heard[l.substr(l.rfind(' ') + 1)]; });
    eng::SilentAudio audio;
    eng::SeededRandom random(7);
    vocales::Sounds s(audio, trace, random);
    s.load(ASSETS);
    const int n = 20000;
    for (int i = 0; i < n; ++i) s.SonidoAprobacion();
    EXPECT_NEAR(heard["MuyBien"] / double(n), 0.5, 0.02);
    EXPECT_NEAR(heard["Genial"] / double(n), 0.25, 0.02);
    EXPECT_NEAR(heard["Bienvoz"] / double(n), 0.25, 0.02);
    heard.clear();
    for (int i = 0; i < n; ++i) s.SonidoDesprobacion();
    for (const char* v : {"Noho", "ahah", "Intentalodenuevo"}) EXPECT_NEAR(heard[v] / double(n), 1 / 3.0, 0.02) << v;
}

TEST_F(Sound, MenuButtonsTurnTheSoundOnOnlyForTheirFiveActivities) {
    // After the match screen's back button all sound is off; which menu buttons bring it back?
    struct Case {
        const char* path;
        bool turnsOn;
    } cases[] = {{"tap AprenderBT\n", true},  {"tap colorearBT\n", true},
                 {"tap DibujaBT\n", true},    {"tap UneBT\n", true},
                 {"tap SiguienteMenuBT\ntap globosBT\n", true},
                 {"tap SiguienteMenuBT\ntap VueloBT\n", false},
                 {"tap SiguienteMenuBT\ntap MemoriaBT\n", false},
                 {"tap SiguienteMenuBT\ntap RompeBT\n", false}};
    for (auto& c : cases) {
        auto r = play(std::string(kToMenu) + "tap UneBT\ntap BTAtrasdos\ntap ahomeBTTrazo\necho menu\n" + c.path);
        ASSERT_EQ(r.exit, 0) << r.err;
        auto at = r.index("@25 echo menu");
        ASSERT_TRUE(at);
        bool on = false;
        for (size_t i = *at; i < r.trace.size(); ++i) on = on || r.trace[i] == "@25 volume 1";
        EXPECT_EQ(on, c.turnsOn) << c.path;
    }
}
