// SPDX-License-Identifier: GPL-3.0-or-later
// A grown-up's take made fit to play: trimmed, levelled like the game's voices, faded, kept whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/platform/Capture.hpp"
#include "engine/platform/Recordings.hpp"
#include "engine/platform/Voice.hpp"
#include "tests/Scratch.hpp"
#include "tests/Speech.hpp"

namespace fs = std::filesystem;
using vocales::test::SpeechShape;

namespace {
constexpr int kRate = 44100;

std::vector<float> floats(const std::vector<int16_t>& pcm) {
    std::vector<float> f(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) f[i] = float(pcm[i] / 32768.0);
    return f;
}
double peakDb(const std::vector<int16_t>& pcm) {
    int p = 0;
    for (int16_t v : pcm) p = std::max(p, std::abs(int(v)));
    return 20 * std::log10(std::max(p, 1) / 32768.0);
}
std::string freshDir() { return vocales::test::freshDir("voice"); }
}  // namespace

TEST(Voice, LoudnessReadsAsTheMeterTheGameVoicesWereLevelledWith) {
    // tools/make-sounds' meter reads two seconds of a 997 Hz sine at 0.1 of full scale (sox synth,
    // 16-bit) as -23.2687 LUFS; the level follows the amplitude.
    for (double amp : {1.0, 0.1, 0.01}) {
        std::vector<float> x(kRate * 2);
        for (size_t i = 0; i < x.size(); ++i) x[i] = float(amp * std::sin(2 * 3.14159265358979 * 997 * double(i) / kRate));
        EXPECT_NEAR(eng::loudness(x, kRate), 20 * std::log10(amp / 0.1) - 23.2687, 0.01) << amp;
    }
    // Silence, and sound under the absolute gate, have no loudness.
    EXPECT_EQ(eng::loudness(std::vector<float>(kRate, 0.0f), kRate), -200);
    EXPECT_EQ(eng::loudness(std::vector<float>(kRate, 1e-5f), kRate), -200);
}

TEST(Voice, ATakeIsTrimmedLevelledAndFaded) {
    struct Case {
        const char* what;
        SpeechShape shape;
    } cases[] = {
        {"spoken softly", {1.0, 1.0, 3, 0.05, 0.0005, 0}},
        {"spoken loud, near clipping", {0.5, 2.0, 3, 0.95, 0.002, 0}},
        {"a noisy room", {1.0, 1.0, 2, 0.3, 0.01, 0}},
        {"a microphone with an offset", {1.0, 0.3, 3, 0.3, 0.001, 0.05}},
        {"no silence around it", {0.0, 0.0, 4, 0.3, 0.001, 0}},
        {"the device's own nothing after the room", {0.8, 0.8, 3, 0.08, 0.001, 0, 0.5}},
    };
    for (auto& c : cases) {
        auto out = eng::prepareVoice(vocales::test::speech(c.shape), kRate, 5);
        ASSERT_FALSE(out.empty()) << c.what;
        double len = double(out.size()) / kRate, words = vocales::test::wordsLength(c.shape);
        // the words stay whole; the silence goes but for a breath of room either side
        EXPECT_GT(len, words - 0.03) << c.what;
        EXPECT_LT(len, words + 0.15) << c.what;
        EXPECT_NEAR(eng::loudness(floats(out), kRate), -16, 0.5) << c.what;
        EXPECT_LE(peakDb(out), -1.4) << c.what;
        // fades: it starts and ends at rest
        EXPECT_LT(std::abs(int(out.front())), 200) << c.what;
        EXPECT_LT(std::abs(int(out.back())), 200) << c.what;
    }
}

TEST(Voice, NothingHeardGivesNoTakeAndALongOneIsCut) {
    EXPECT_TRUE(eng::prepareVoice({}, kRate, 5).empty());
    EXPECT_TRUE(eng::prepareVoice(std::vector<int16_t>(kRate * 2, 0), kRate, 5).empty());
    EXPECT_TRUE(eng::prepareVoice(vocales::test::speech({1, 1, 0, 0.3, 0.003, 0}), kRate, 5).empty())
        << "room noise alone";
    auto hum = vocales::test::speech({0, 0, 20, 0.3, 0.001, 0});  // 6.5 s of talk
    auto out = eng::prepareVoice(hum, kRate, 5);
    EXPECT_EQ(out.size(), size_t(5 * kRate));
    EXPECT_LT(std::abs(int(out.back())), 200);
}

TEST(Voice, KeptTakesAreWholeFilesAndDamagedOnesAreNotFound) {
    std::string dir = freshDir() + "/voces";  // made when the first take is kept
    eng::Recordings r(dir);
    std::vector<int16_t> take = eng::prepareVoice(vocales::test::speech({}), kRate, 5);
    EXPECT_FALSE(r.has("a"));
    ASSERT_TRUE(r.keep("a", take, kRate));
    EXPECT_TRUE(r.has("a"));
    ASSERT_TRUE(r.keep("a", take, kRate));  // kept again over the old one
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"a.wav"}) << "no temporary file is left";
    EXPECT_EQ(fs::file_size(dir + "/a.wav"), 44 + take.size() * 2);

    std::string whole;
    {
        std::ifstream in(dir + "/a.wav", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Damage {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"only the header", whole.substr(0, 44)},
        {"empty", ""},
        {"not a WAV", std::string(whole.size(), 'x')},
        {"stereo", whole.substr(0, 22) + '\2' + whole.substr(23)},
        {"8-bit", whole.substr(0, 34) + '\x08' + whole.substr(35)},
        {"a bigger file than its header says", whole + "extra"},
        {"longer than a take can be", eng::wavBytes(std::vector<int16_t>(kRate * 6, 100), kRate)},
    };
    for (auto& d : damaged) {
        std::ofstream(dir + "/e.wav", std::ios::binary) << d.bytes;
        EXPECT_FALSE(r.has("e")) << d.what;
    }
    fs::remove(dir + "/e.wav");
    fs::create_directory(dir + "/o.wav");
    EXPECT_FALSE(r.has("o")) << "a folder in its place";

    EXPECT_TRUE(r.forget("a"));
    EXPECT_FALSE(r.has("a"));
    EXPECT_TRUE(r.forget("a")) << "forgetting what is not there is no failure";
    // Names come from the catalogue; anything else is never a path.
    for (const char* bad : {"", "../a", "a/b", "a.wav", ".hidden"}) {
        EXPECT_FALSE(r.keep(bad, take, kRate)) << bad;
        EXPECT_FALSE(r.has(bad)) << bad;
    }
    // A read-only folder (the machine's) and no folder at all keep nothing.
    EXPECT_FALSE(eng::Recordings(dir, false).keep("a", take, kRate));
    EXPECT_FALSE(eng::Recordings().keep("a", take, kRate));
    EXPECT_FALSE(eng::Recordings().has("a"));
}

TEST(Voice, AFolderThatCannotBeWrittenKeepsNothingAndSaysSo) {
    std::string dir = freshDir();
    std::ofstream(dir + "/voces") << "a file where the folder should be";
    eng::Recordings r(dir + "/voces");
    EXPECT_FALSE(r.keep("a", std::vector<int16_t>(1000, 5), kRate));
    EXPECT_FALSE(r.has("a"));
}
