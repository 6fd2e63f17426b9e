// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a driver script against a fresh game, in process, and keeps its trace.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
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
#include "tests/Scratch.hpp"

namespace vocales::test {

// One field of a `dump` line as the driver wrote it ("" when the line has none). `text` is
// the quoted words at the line's end; every other field runs to the next space.
inline std::string dumpField(const std::string& line, const std::string& key) {
    if (key == "text") {
        auto at = line.find(" text=\"");
        if (at == std::string::npos || line.back() != '"' || line.size() < at + 8) return {};
        return line.substr(at + 7, line.size() - at - 8);
    }
    auto end = line.find(" text=\"");
    auto at = line.find(" " + key + "=");
    if (at == std::string::npos || at > end) return {};
    at += key.size() + 2;
    return line.substr(at, std::min(line.find(' ', at), end) - at);
}

// A `dump` line read back. An empty line (no dump of that name) reads as `found` false; a
// field the line lacks reads as its default.
struct Dump {
    bool found = false;
    int frame = 0;
    bool playing = false, visible = false;
    double x = 0, y = 0;
    std::string tint;                  // six hex digits, or "none"
    eng::Rect box;                     // the painted box, in stage coordinates
    std::optional<eng::Point> point;   // none when nothing is painted
    std::optional<std::string> text;   // for a text field
};

inline Dump parseDump(const std::string& line) {
    Dump d;
    if (line.empty()) return d;
    d.found = true;
    auto number = [&](const char* key) {
        std::string v = dumpField(line, key);
        return v.empty() ? 0.0 : std::stod(v);
    };
    // "a,b" or "a,b,c,d": numbers separated by commas
    auto numbers = [&](const char* key) {
        std::vector<double> out;
        std::stringstream ss(dumpField(line, key));
        for (std::string n; std::getline(ss, n, ',');) out.push_back(std::stod(n));
        return out;
    };
    d.frame = int(number("frame"));
    d.playing = dumpField(line, "playing") == "1";
    d.visible = dumpField(line, "visible") == "1";
    d.x = number("x");
    d.y = number("y");
    d.tint = dumpField(line, "tint");
    if (auto b = numbers("box"); b.size() == 4) d.box = eng::Rect::of(b[0], b[1], b[2], b[3]);
    if (dumpField(line, "point") != "none")
        if (auto p = numbers("point"); p.size() == 2) d.point = eng::Point{p[0], p[1]};
    if (line.find(" text=\"") != std::string::npos) d.text = dumpField(line, "text");
    return d;
}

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
    Dump dumped(const std::string& name) const { return parseDump(dump(name)); }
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

// The grown-ups' gate's answer: the instruction's last word names the tile ("... toca el
// siete": PuertaSieteBT).
inline std::string gateTile(const std::string& instruction) {
    std::string w = instruction.substr(instruction.rfind(' ') + 1);
    if (w.empty()) return "PuertaSinInstruccion";
    w[0] = char(std::toupper(static_cast<unsigned char>(w[0])));
    return "Puerta" + w + "BT";
}

// The gate's answer a script taps, read from the `dump PuertaInstruccion` line of a run.
inline std::string gateAnswer(const Run& r) {
    std::string line = r.dump("PuertaInstruccion");
    auto q = line.rfind('"'), sp = line.rfind(' ', q);
    if (q == std::string::npos || sp == std::string::npos) return "PuertaSinInstruccion";
    return gateTile(line.substr(sp + 1, q - sp - 1));
}

inline Run play(const std::string& script, uint64_t seed = 1, std::string dataDir = {},
                std::string assets = ASSETS) {
    DriverRun run;
    run.assetsDir = assets;
    run.dataDir = dataDir;
    run.seed = seed;
    return playRun(run, script);
}

// The game's random source in the tests: fractions the test hands out first, then a seeded
// stream. With nothing queued it draws as the game's own source of that seed does.
struct QueuedRandom : eng::Random {
    std::deque<double> next;
    eng::SeededRandom rest;
    explicit QueuedRandom(uint64_t seed = 7) : rest(seed) {}
    double fraction() override {
        if (next.empty()) return rest.fraction();
        double f = next.front();
        next.pop_front();
        return f;
    }
};

// The game in process, for tests that read its state between ticks; constructed, not started.
// Its random source is `random`: what a test queues there is drawn first, then `seed`'s stream.
struct Live {
    std::vector<std::string> trace;
    QueuedRandom random;
    std::unique_ptr<Game> game;

    // `tune` may lend the game a sound device, a microphone, other folders.
    explicit Live(std::string dataDir = {}, uint64_t seed = 1, const std::function<void(GameOptions&)>& tune = {})
        : random(seed) {
        GameOptions opt;
        opt.assetsDir = ASSETS;
        opt.dataDir = dataDir.empty() ? freshDir("live") : dataDir;
        opt.seed = seed;
        opt.random = &random;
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
    eng::Node& get(const std::string& name) { return game->main->get(name); }
    eng::Point pointOf(const std::string& name) {
        auto p = eng::paintedPoint(get(name));
        EXPECT_TRUE(p) << name << " has nothing painted";
        return p ? *p : eng::Point{};
    }
    // A press where the finger finds `name`: its painted point, which nothing above may cover.
    // Returns that point.
    eng::Point press(const std::string& name) {
        eng::Point p = pointOf(name);
        EXPECT_EQ(game->stage.controlAt(p), &get(name)) << name << " is covered";
        game->stage.press(p);
        return p;
    }
    void tap(const std::string& name) { game->stage.release(press(name)); }
    // A tap at `name`'s painted point, whatever lies above it there.
    void tapPoint(const std::string& name) {
        eng::Point p = pointOf(name);
        game->stage.press(p);
        game->stage.release(p);
    }
    Main& main() { return *game->main; }
    eng::Stage& stage() { return game->stage; }
    eng::Rect box(const std::string& name) { return eng::stageBox(get(name)); }
    // Presses `name` and lets go once its box has moved by (dx, dy).
    void dragBy(const std::string& name, double dx, double dy) {
        eng::Point p = pointOf(name);
        if (stage().controlAt(p) != &get(name)) ADD_FAILURE() << name << " is covered at its point";
        stage().press(p);
        stage().move({p.x + dx / 2, p.y + dy / 2});
        stage().release({p.x + dx, p.y + dy});
    }
    // Drops `name` with its box's middle on the middle of `onto`'s box.
    void dropOn(const std::string& name, const std::string& onto) {
        eng::Point a = box(name).centre(), b = box(onto).centre();
        dragBy(name, b.x - a.x, b.y - a.y);
    }
    // Trace lines that contain `part`.
    size_t count(const std::string& part) const {
        size_t n = 0;
        for (auto& l : trace)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    // Starts the game, lets the opening play, picks print capitals, then taps `button` on the
    // menu with `draws` queued for what the screen it opens draws first.
    void openFromMenu(const std::string& button, std::deque<double> draws = {}) {
        game->start();
        ticks(25);
        tap("moldeMayusculaBT");
        random.next = std::move(draws);
        tap(button);
    }
    // The trace lines from line `from` on, without their tick.
    std::vector<std::string> untimed(size_t from = 0) const {
        std::vector<std::string> out;
        for (size_t i = from; i < trace.size(); ++i) out.push_back(trace[i].substr(trace[i].find(' ') + 1));
        return out;
    }
};

}  // namespace vocales::test
