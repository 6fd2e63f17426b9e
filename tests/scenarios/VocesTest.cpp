// SPDX-License-Identifier: GPL-3.0-or-later
// The grown-up's own voice, as a grown-up uses it: behind the gate from the settings screen,
// a sound picked, a take recorded, heard, kept and played by the game, the game's voice given
// back. With SDL's disk driver the microphone is a file of speech and the loudspeaker another.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Harness.hpp"
#include "engine/platform/sdl/SdlAudio.hpp"
#include "engine/platform/sdl/SdlCapture.hpp"
#include "engine/platform/Voice.hpp"
#include "tests/Speech.hpp"

namespace fs = std::filesystem;
using namespace vocales;
using namespace vocales::test;

namespace {

// The tile the gate's instruction names.
std::string gateTile(Live& h) { return vocales::test::gateTile(*h.get("PuertaInstruccion").text); }

// A grown-up on the voices screen, through the settings screen and the gate.
struct Grownup : Live {
    using Live::Live;
    void toVoces() {
        game->start();
        ticks(25);
        tap("BtConfig");
        tap("BTvoces");
        ASSERT_TRUE(main().gate.isOpen());
        tap(gateTile(*this));
        ASSERT_TRUE(main().find("BTgrabar")) << "the voices screen is shown";
    }
    bool dimmed(const std::string& name) { return get(name).alpha < 1; }
    std::string message() { return get("textoMensaje").shown() ? *get("textoMensaje").text : std::string(); }
};

std::vector<int16_t> readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 44) return {};
    std::vector<int16_t> pcm((b.size() - 44) / 2);
    std::memcpy(pcm.data(), b.data() + 44, pcm.size() * 2);
    return pcm;
}

std::vector<float> floats(const std::vector<int16_t>& pcm) {
    std::vector<float> f(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) f[i] = float(pcm[i] / 32768.0);
    return f;
}

}  // namespace

TEST(Voces, TheGateStandsBeforeTheScreenAndBeforeGivingBackEveryVoice) {
    Grownup h;
    h.game->start();
    h.ticks(25);
    h.tap("BtConfig");
    h.tap("BTvoces");
    EXPECT_TRUE(h.main().gate.isOpen());
    EXPECT_EQ(h.main().find("BTgrabar"), nullptr) << "not through yet";
    // a wrong digit closes the gate and leaves the grown-up on the settings screen
    std::string right = gateTile(h), wrong;
    for (const char* t : {"PuertaUnoBT", "PuertaDosBT", "PuertaTresBT", "PuertaCuatroBT", "PuertaCincoBT",
                          "PuertaSeisBT", "PuertaSieteBT", "PuertaOchoBT", "PuertaNueveBT"})
        if (h.get(t).shown() && t != right) wrong = t;
    h.tap(wrong);
    EXPECT_FALSE(h.main().gate.isOpen());
    EXPECT_TRUE(h.main().find("BTvolcero"));
    h.tap("BTvoces");
    h.tap(gateTile(h));
    EXPECT_TRUE(h.main().find("BTgrabar"));
    EXPECT_EQ(h.count(" goto Voces 4:1"), 1u);
    h.tap("BTvolverTodas");
    EXPECT_TRUE(h.main().gate.isOpen()) << "giving back every voice asks again";
    h.tapPoint("BTsalirdevoces");  // under the gate's veil: a press there closes the gate
    EXPECT_FALSE(h.main().gate.isOpen());
    h.tap("BTsalirdevoces");
    EXPECT_TRUE(h.main().find("BTvolcero")) << "back on the settings screen";
}

TEST(Voces, ATakeIsHeardKeptPlayedByTheGameAndGivenBack) {
    eng::PreparedCapture mic(speech({}));
    eng::SilentAudio audio;
    std::string data = freshDir("voces");
    Grownup h(data, 1, [&](GameOptions& o) {
        o.capture = &mic;
        o.audio = &audio;
    });
    h.toVoces();
    // The vowels first, "a" chosen; nothing kept, so nothing of the grown-up's to hear or give back.
    EXPECT_EQ(*h.get("textoSonido1").text, "a");
    EXPECT_FALSE(h.get("BTsonido6").shown()) << "five vowels";
    EXPECT_TRUE(h.dimmed("BTescucharGrabacion"));
    EXPECT_TRUE(h.dimmed("BTguardar"));
    EXPECT_TRUE(h.dimmed("BTvolverJuego"));
    h.tap("BTgrupoBusca");
    h.tap("BTsonido5");
    EXPECT_EQ(*h.get("textoFrase").text, "«¡Busca la U!»");
    h.tap("BTescucharJuego");
    EXPECT_EQ(h.trace.back(), "@25 sound BuscaUSonido");

    h.tap("BTgrabar");
    EXPECT_TRUE(h.get("BTparar").shown());
    EXPECT_TRUE(h.get("medidorNivel").shown());
    h.ticks(3);
    EXPECT_GT(h.get("medidorNivel").scaleX, 0.5) << "the meter shows what the microphone hears";
    h.tap("BTparar");
    EXPECT_TRUE(h.get("BTgrabar").shown());
    EXPECT_FALSE(h.dimmed("BTguardar"));
    ASSERT_EQ(audio.takes.size(), 1u);
    EXPECT_NEAR(double(audio.takes[0]) / 44100, wordsLength({}), 0.15) << "trimmed";
    size_t heard = audio.played.size();
    h.tap("BTescucharGrabacion");
    EXPECT_EQ(audio.played.size(), heard + 1);
    EXPECT_EQ(h.trace.back(), "@25 sound BuscaUSonido") << "a take not kept is no catalogue sound";

    h.tap("BTguardar");
    std::string file = data + "/voces/Busca_U.wav";
    ASSERT_TRUE(eng::wavWhole(file, 5));
    EXPECT_NEAR(eng::loudness(floats(readWav(file)), 44100), -16, 0.5);
    EXPECT_TRUE(h.get("grabadaSonido5").shown());
    EXPECT_FALSE(h.dimmed("BTvolverJuego"));
    EXPECT_TRUE(h.main().sounds.recorded(Snd::BuscaUSonido)) << "the game uses it at once";
    EXPECT_EQ(audio.fallbacks.back().first, file);

    h.tap("BTvolverJuego");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(h.main().sounds.recorded(Snd::BuscaUSonido));
    EXPECT_FALSE(h.get("grabadaSonido5").shown());

    // Every voice back at once, behind the gate.
    h.tap("BTgrupoVocales");
    for (const char* chip : {"BTsonido1", "BTsonido3"}) {
        h.tap(chip);
        h.tap("BTgrabar");
        h.tap("BTparar");
        h.tap("BTguardar");
    }
    EXPECT_TRUE(fs::exists(data + "/voces/a.wav") && fs::exists(data + "/voces/i.wav"));
    h.tap("BTvolverTodas");
    h.tap(gateTile(h));
    EXPECT_FALSE(fs::exists(data + "/voces/a.wav") || fs::exists(data + "/voces/i.wav"));
    EXPECT_FALSE(h.main().sounds.recorded(Snd::ASonido) || h.main().sounds.recorded(Snd::ISonido));
}

TEST(Voces, SilenceIsNoTakeAndNoMicrophoneIsSaidOnTheScreen) {
    struct Case {
        const char* what;
        std::unique_ptr<eng::Capture> mic;
        const char* says;
    };
    Case cases[2];
    cases[0] = {"no microphone", std::make_unique<eng::NoCapture>(), "No hay micrófono"};
    cases[1] = {"only room noise", std::make_unique<eng::PreparedCapture>(speech({1, 1, 0, 0.3, 0.002, 0})),
                "No se oyó nada"};
    for (auto& c : cases) {
        std::string data = freshDir("voces");
        Grownup h(data, 1, [&](GameOptions& o) { o.capture = c.mic.get(); });
        h.toVoces();
        h.tap("BTgrabar");
        h.tapPoint("BTparar");  // when there was a take to stop
        EXPECT_EQ(h.message().rfind(c.says, 0), 0u) << c.what << ": " << h.message();
        EXPECT_TRUE(h.get("BTgrabar").shown()) << c.what;
        EXPECT_TRUE(h.dimmed("BTguardar")) << c.what;
        EXPECT_FALSE(fs::exists(data + "/voces")) << c.what;
    }
}

namespace {

// The game with SDL's disk driver: the microphone reads `in` (raw 16-bit mono at 44.1 kHz),
// the loudspeaker writes 16-bit stereo at 44.1 kHz into `out`, both in real time.
struct OnDisk {
    std::string dir = freshDir("disk-voces"), in = dir + "/mic.raw", out = dir + "/speaker.raw";
    OnDisk(const std::vector<int16_t>* heard) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        setenv("SDL_DISKAUDIOFILEIN", in.c_str(), 1);
        if (heard) std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(heard->data()), std::streamsize(heard->size() * 2));
    }
    ~OnDisk() {
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIOFILEIN");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    size_t written() const {
        std::error_code ec;
        auto n = fs::file_size(out, ec);
        return ec ? 0 : size_t(n);
    }
    // The left channel of what the loudspeaker played since byte `from`.
    std::vector<int16_t> playedSince(size_t from) const {
        std::ifstream f(out, std::ios::binary);
        f.seekg(std::streamoff(from - from % 4));
        std::string b((std::istreambuf_iterator<char>(f)), {});
        std::vector<int16_t> left(b.size() / 4);
        for (size_t i = 0; i < left.size(); ++i) std::memcpy(&left[i], b.data() + 4 * i, 2);
        return left;
    }
};

// How closely what was played follows `take` (1: the same sound), from where the sound starts.
double likeness(const std::vector<int16_t>& played, const std::vector<int16_t>& take) {
    size_t at = 0;
    while (at < played.size() && std::abs(int(played[at])) < 30) ++at;
    if (at >= played.size()) return 0;
    // the take begins with a fade: line its start up with the played one's
    size_t lead = 0;
    while (lead < take.size() && std::abs(int(take[lead])) < 30) ++lead;
    at = at >= lead ? at - lead : 0;
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < take.size() && at + i < played.size(); ++i) {
        double x = take[i], y = played[at + i];
        xy += x * y, xx += x * x, yy += y * y;
    }
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

std::vector<int16_t> playAndListen(Grownup& h, OnDisk& disk, Snd s) {
    // The tune would be taken for the start of the sound, and lines the two up wrongly.
    h.main().sounds.stopMusic();
    SDL_Delay(300);
    size_t from = disk.written();
    h.main().sounds.play(s);
    SDL_Delay(1800);
    return disk.playedSince(from);
}

}  // namespace

TEST(Voces, OnDiskASpokenTakeIsTrimmedLevelledKeptAndPlayedForItsSoundThenGivenBack) {
    auto heard = speech({0.8, 0.8, 3, 0.08, 0.001, 0});
    OnDisk disk(&heard);
    std::string data = freshDir("voces");
    auto fileOf = [&](const char* name) { return data + "/voces/" + name + ".wav"; };
    {
        eng::SdlAudio audio;
        eng::SdlCapture mic;
        ASSERT_TRUE(audio.open());
        Grownup h(data, 1, [&](GameOptions& o) {
            o.audio = &audio;
            o.capture = &mic;
        });
        h.toVoces();
        h.tap("BTgrabar");
        ASSERT_EQ(h.message(), "");
        double meter = 0;  // the loudest the meter showed, a tick every 1/24 s
        for (unsigned t = 0; t < 1000 * heard.size() / 44100 + 400; t += 42) {
            SDL_Delay(42);
            h.ticks(1);
            meter = std::max(meter, h.get("medidorNivel").scaleX);
        }
        EXPECT_GT(meter, 0.5);
        h.tap("BTparar");
        h.tap("BTguardar");
        auto kept = readWav(fileOf("a"));
        ASSERT_FALSE(kept.empty()) << h.message();
        EXPECT_NEAR(double(kept.size()) / 44100, wordsLength({0.8, 0.8, 3}), 0.15) << "the silence is gone";
        EXPECT_NEAR(eng::loudness(floats(kept), 44100), -16, 0.5) << "as loud as the game's voices";
        audio.finishLoading();

        // The game now says "a" in the grown-up's voice, at once.
        EXPECT_GT(likeness(playAndListen(h, disk, Snd::ASonido), kept), 0.9);
        // Given back: the game's own "a" again.
        h.tap("BTvolverJuego");
        audio.finishLoading();
        auto shipped = playAndListen(h, disk, Snd::ASonido);
        EXPECT_LT(likeness(shipped, kept), 0.5);
        EXPECT_GT(eng::loudness(floats(shipped), 44100), -30) << "and it is heard";
        EXPECT_FALSE(fs::exists(fileOf("a")));
    }
}

TEST(Voces, OnDiskADamagedRecordingPlaysTheShippedSoundAndNoMicrophoneIsSaid) {
    OnDisk disk(nullptr);  // no file for the microphone: SDL finds no capture device
    std::string data = freshDir("voces");
    eng::Recordings mine(data + "/voces");
    auto take = eng::prepareVoice(speech({}), 44100, 5);
    ASSERT_TRUE(mine.keep("a", take, 44100));
    {
        eng::SdlAudio audio;
        Grownup h(data, 1, [&](GameOptions& o) { o.audio = &audio; });
        audio.finishLoading();
        EXPECT_GT(likeness(playAndListen(h, disk, Snd::ASonido), take), 0.9) << "a whole recording plays";
    }
    fs::resize_file(data + "/voces/a.wav", fs::file_size(data + "/voces/a.wav") / 2);
    {
        eng::SdlAudio audio;
        eng::SdlCapture mic;
        Grownup h(data, 1, [&](GameOptions& o) {
            o.audio = &audio;
            o.capture = &mic;
        });
        audio.finishLoading();
        auto played = playAndListen(h, disk, Snd::ASonido);
        EXPECT_GT(eng::loudness(floats(played), 44100), -30) << "the shipped sound is heard";
        EXPECT_LT(likeness(played, take), 0.5);
        h.toVoces();
        h.tap("BTgrabar");
        EXPECT_EQ(h.message().rfind("No hay micrófono", 0), 0u) << h.message();
        EXPECT_TRUE(h.get("BTgrabar").shown());
    }
}
