// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a driver script against a fresh game, in process, and keeps its trace.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Driver.hpp"
#include "app/Game.hpp"
#include "engine/draw/Render.hpp"

namespace vocales::test {

struct Run {
    int exit = -1;
    std::vector<std::string> trace;
    std::string err;
    std::string dataDir;

    bool has(const std::string& line) const { return index(line).has_value(); }
    std::optional<size_t> index(const std::string& line, size_t from = 0) const {
        for (size_t i = from; i < trace.size(); ++i)
            if (trace[i] == line) return i;
        return std::nullopt;
    }
    // Lines that contain `part`, in order.
    std::vector<std::string> matching(const std::string& part) const {
        std::vector<std::string> out;
        for (auto& l : trace)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    // The `dump` line of a name (the last one written).
    std::string dump(const std::string& name) const {
        std::string key = " dump " + name + " ";
        for (size_t i = trace.size(); i-- > 0;)
            if (trace[i].find(key) != std::string::npos) return trace[i];
        return {};
    }
    std::string text() const {
        std::string s;
        for (auto& l : trace) s += l + "\n";
        return s;
    }
};

// With VOCALES_TEST_TRACES naming a folder, every trace a test plays is also written there, one
// file per run named after the test, so two builds' traces can be compared byte for byte.
inline void keepTrace(const std::vector<std::string>& trace) {
    const char* dir = std::getenv("VOCALES_TEST_TRACES");
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!dir || !*dir || !info) return;
    static std::map<std::string, int> runs;
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    if (info->value_param()) name += "." + std::string(info->value_param());
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') c = '_';
    name = name.substr(0, 180) + "." + std::to_string(++runs[name]) + ".trace";
    std::ofstream out(std::filesystem::path(dir) / name, std::ios::binary);
    for (auto& l : trace) out << l << '\n';
}

// A new empty folder under the test temp dir.
inline std::string freshDir(const std::string& tag) {
    static int n = 0;
    auto base = std::filesystem::temp_directory_path() / ("vocales-tests-" + std::to_string(::getuid()));  // one per user
    auto d = base / (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

// Everything up to the style screen: launch and let the opening play.
inline const char* kToStyle = "tick 25\n";
// From launch to the menu, with print capitals picked.
inline const char* kToMenu = "tick 25\ntap moldeMayusculaBT\n";

// Two store pages of the tests' own: by default a build names none, and offers no links.
inline const std::array<std::string, 2> kTestPages = {"https://example.org/hermana1",
                                                      "https://example.org/hermana2"};

// Runs a script with the settings of `run` (an empty data folder: a fresh one).
inline Run playRun(DriverRun run, const std::string& script) {
    Run r;
    if (run.dataDir.empty()) run.dataDir = freshDir("data");
    r.dataDir = run.dataDir;
    std::istringstream in(script);
    std::ostringstream out, err;
    r.exit = runScript(run, in, out, err);
    r.err = err.str();
    std::istringstream lines(out.str());
    std::string l;
    while (std::getline(lines, l)) r.trace.push_back(l);
    keepTrace(r.trace);
    return r;
}

// The gate's answer a script taps, read from the `dump PuertaInstruccion` line of a run: the
// instruction's last word names the tile ("... toca el siete": PuertaSieteBT).
inline std::string gateAnswer(const Run& r) {
    std::string line = r.dump("PuertaInstruccion");
    auto q = line.rfind('"'), sp = line.rfind(' ', q);
    if (q == std::string::npos || sp == std::string::npos) return "PuertaSinInstruccion";
    std::string w = line.substr(sp + 1, q - sp - 1);
    w[0] = char(std::toupper(static_cast<unsigned char>(w[0])));
    return "Puerta" + w + "BT";
}

inline Run play(const std::string& script, uint64_t seed = 1, std::string dataDir = {},
                std::string assets = ASSETS) {
    DriverRun run;
    run.assetsDir = assets;
    run.dataDir = dataDir;
    run.seed = seed;
    return playRun(run, script);
}

// A tap on a named object of the screen shown, at its painted point, with no tick between.
inline void tapNamed(Game& g, const std::string& name) {
    eng::Node* n = g.main->find(name);
    ASSERT_NE(n, nullptr) << name;
    auto p = eng::paintedPoint(*n);
    ASSERT_TRUE(p) << name << " has nothing painted";
    g.stage.press(*p);
    g.stage.release(*p);
}

// Fractions the test hands out first, then a seeded stream.
struct QueuedRandom : eng::Random {
    std::deque<double> next;
    eng::SeededRandom rest{7};
    double fraction() override {
        if (next.empty()) return rest.fraction();
        double f = next.front();
        next.pop_front();
        return f;
    }
};

// The game in process, for tests that read its state between ticks; constructed, not started.
struct Live {
    std::vector<std::string> trace;
    std::unique_ptr<Game> game;

    // `tune` may lend the game a sound device, a microphone, other folders.
    explicit Live(std::string dataDir = {}, uint64_t seed = 1, const std::function<void(GameOptions&)>& tune = {}) {
        GameOptions opt;
        opt.assetsDir = ASSETS;
        opt.dataDir = dataDir.empty() ? freshDir("live") : dataDir;
        opt.seed = seed;
        opt.traceSink = [this](const std::string& l) { trace.push_back(l); };
        if (tune) tune(opt);
        game = std::make_unique<Game>(opt);
    }
    ~Live() { keepTrace(trace); }
    Live(const Live&) = delete;
    Live& operator=(const Live&) = delete;
    void ticks(int n) {
        for (int i = 0; i < n; ++i) game->stage.tick();
    }
};

}  // namespace vocales::test
