// SPDX-License-Identifier: GPL-3.0-or-later
#include "Driver.hpp"

#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "app/Game.hpp"
#include "app/Signals.hpp"
#include "engine/draw/Render.hpp"
#include "engine/platform/Parse.hpp"
#include "engine/scene/Names.hpp"

namespace vocales {

namespace {

// Thrown for a mistake in the script. runScript() catches it, adds the line number and returns 2,
// while an eng::AssetError returns 1.
struct ScriptError {
    std::string message;
};

// At most this many ticks a command: more is a typing slip, and would run for days.
constexpr long kMaxTicks = 10'000'000;
// Points at most this far either way: far off the stage, yet a drag there ends in moments.
constexpr double kMaxCoordinate = 1'000'000;

// A message fit for one terminal line, whatever bytes the script held.
std::string printable(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (out.size() >= 200) return out + "...";
        auto c = static_cast<unsigned char>(ch);
        out += c >= 0x20 && c < 0x7f ? ch : '?';
    }
    return out;
}

// Turns script lines into calls on the game's stage, lifecycle and stores, and writes answers to
// its trace. Each command checks its words first and throws ScriptError if they are wrong. It
// holds the game by reference, so the game must outlive it.
class Driver {
public:
    explicit Driver(Game& g) : g_(g) {}

    // Runs one script line.
    void run(const std::string& raw) {
        Line line{raw, {}};
        // getline() leaves the carriage return of a script with CRLF line ends, and echo would
        // otherwise pass it on to the trace.
        if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
        line.w = eng::spaceWords(line.text);
        // "#" starts a comment only as the first character of the first word: `tick 5 # wait` is
        // an error, having too many words.
        if (line.w.empty() || line.w[0][0] == '#') return;
        // Some commands share a method, which then looks at the first word to tell them apart. A
        // new command needs a row here.
        static const std::map<std::string, void (Driver::*)(const Line&)> commands = {
            {"tick", &Driver::tick},
            {"press", &Driver::press},       {"tap", &Driver::press},
            {"move", &Driver::pointer},      {"release", &Driver::pointer},
            {"drag", &Driver::drag},
            {"key", &Driver::key},
            {"activate", &Driver::lifecycle}, {"deactivate", &Driver::lifecycle},
            {"dump", &Driver::dump},
            {"store", &Driver::store},
            {"echo", &Driver::echo},
            {"screenshot", &Driver::screenshot},
        };
        auto c = commands.find(line.w[0]);
        if (c == commands.end()) throw ScriptError{"unknown command: " + line.w[0]};
        (this->*c->second)(line);
    }

    // True once the game has quit by itself or an ending signal has come. The longer commands ask
    // between steps, so that they stop early too.
    bool quit() const { return g_.platform.quitting() || endingSignalled(); }

private:
    using Point = eng::Point;
    using Words = std::vector<std::string>;
    struct Line {
        std::string text;  // as written, less a carriage return
        Words w;
    };

    // `tick [N]`
    void tick(const Line& l) {
        const Words& w = l.w;
        long n = 1;
        if (w.size() > 2) throw ScriptError{"tick takes one number"};
        if (w.size() == 2) {
            auto given = eng::parseWhole<long>(w[1]);
            if (!given || *given < 0) throw ScriptError{"tick needs a whole number of ticks: " + w[1]};
            n = *given;
            if (n > kMaxTicks) throw ScriptError{"tick takes at most " + std::to_string(kMaxTicks) + " ticks: " + w[1]};
        }
        // `tick` alone is one tick and `tick 0` none. Asking quit() before each tick lets a long
        // run end at once.
        for (long i = 0; i < n && !quit(); ++i) g_.stage.tick();
    }

    // `press|tap X Y` or `press|tap NAME`
    void press(const Line& l) {
        // Coordinates are pressed as given, whatever lies there; a name must pass the checks in
        // pressPoint().
        Point p = l.w.size() == 3 ? xy(l.w, 1) : pressPoint(one(l.w));
        g_.stage.press(p);
        // The press itself may have ended the game, and then there is nothing to release on.
        if (l.w[0] == "tap" && !quit()) g_.stage.release(p);
    }

    // `move|release X Y` or `move|release NAME`
    void pointer(const Line& l) {
        // A name needs only something painted here, not to be on top, because a move or release
        // may end over a covered node.
        Point p = l.w.size() == 3 ? xy(l.w, 1) : pointOf(one(l.w));
        if (l.w[0] == "move") g_.stage.move(p);
        else g_.stage.release(p);
    }

    // `drag NAME to X Y` or `drag NAME onto OTHER`: pressed, moved in steps of 10, released.
    void drag(const Line& l) {
        const Words& w = l.w;
        if (w.size() < 4) throw ScriptError{"drag NAME to X Y, or drag NAME onto OTHER"};
        Point target;
        if (w[2] == "to" && w.size() == 5) target = xy(w, 3);
        else if (w[2] == "onto" && w.size() == 4) target = pointOf(w[3]);
        else throw ScriptError{"drag NAME to X Y, or drag NAME onto OTHER"};
        // Both ends are worked out before the press, so a bad name throws with nothing left held
        // down.
        Point from = pressPoint(w[1]);
        g_.stage.press(from);
        double dist = std::hypot(target.x - from.x, target.y - from.y);
        // A distance of 95 gives 9.5, rounded up to 10 steps of 9.5 each. With no distance there
        // is still one move, to the target itself.
        int steps = std::max(1, int(std::ceil(dist / 10)));
        // Each point is reckoned from the start rather than from the last one, so rounding does
        // not add up and the last step lands on the target.
        for (int i = 1; i <= steps && !quit(); ++i)
            g_.stage.move({from.x + (target.x - from.x) * i / steps, from.y + (target.y - from.y) * i / steps});
        if (!quit()) g_.stage.release(target);
    }

    // `key back|home|other`
    void key(const Line& l) {
        static const std::map<std::string, eng::DeviceKey> keys = {
            {"back", eng::DeviceKey::Back}, {"home", eng::DeviceKey::Home}, {"other", eng::DeviceKey::Other}};
        if (l.w.size() != 2) throw ScriptError{"key back, key home or key other"};
        auto k = keys.find(l.w[1]);
        if (k == keys.end()) throw ScriptError{"unknown key: " + l.w[1]};
        g_.lifecycle.key(k->second);
    }

    // `activate` or `deactivate`
    void lifecycle(const Line& l) {
        if (l.w.size() != 1) throw ScriptError{l.w[0] + " takes nothing"};
        if (l.w[0] == "activate") g_.lifecycle.activate();
        else g_.lifecycle.deactivate();
    }

    // `store STORE KEY`: what the store's file holds for the key.
    void store(const Line& l) {
        const Words& w = l.w;
        if (w.size() != 3) throw ScriptError{"store STORE KEY"};
        auto v = g_.stores.onDisk(w[1], w[2]);
        // An empty value ends the line at "=", while a missing one says "absent", so the two can
        // be told apart.
        g_.trace.line("store-value " + w[1] + " " + w[2] + (v ? "=" + *v : " absent"));
    }

    // `echo TEXT`: the rest of the line, as written.
    void echo(const Line& l) {
        // Works on the raw line, since splitting into words would lose the spacing. The command is
        // the first word, so the first "echo" found is the command itself.
        auto at = l.text.find("echo");
        std::string text = l.text.substr(at + 4);
        // Only the one separator goes: with three spaces after `echo`, two stay in the text.
        if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
        g_.trace.line("echo " + text);
    }

    void dump(const Line& l) { dump(one(l.w)); }

    // `screenshot FILE`
    void screenshot(const Line& l) {
        if (l.w.size() != 2) throw ScriptError{"screenshot FILE"};
        screenshot(l.w[1]);
    }

    // The reference points into the words passed in, so it lasts only as long as they do.
    static const std::string& one(const std::vector<std::string>& w) {
        if (w.size() != 2) throw ScriptError{w[0] + " needs X Y or one NAME"};
        return w[1];
    }

    // Reads words `i` and `i + 1`; the caller must have checked that both are there.
    static Point xy(const std::vector<std::string>& w, size_t i) {
        auto x = eng::parseNumber(w[i]), y = eng::parseNumber(w[i + 1]);
        if (!x || !y) throw ScriptError{"not a point: " + w[i] + " " + w[i + 1]};
        if (std::fabs(*x) > kMaxCoordinate || std::fabs(*y) > kMaxCoordinate)
            throw ScriptError{"a point goes at most 1000000 either way: " + w[i] + " " + w[i + 1]};
        return {*x, *y};
    }

    // Looks the name up afresh for each command, because the screen may have changed since the
    // last. A name that fits several nodes is an error rather than a guess.
    eng::Node& resolve(const std::string& name) {
        // Dots separate the parts of a name, so `.a`, `a.` and `a..b` would each have an empty
        // part.
        if (name.front() == '.' || name.back() == '.' || name.find("..") != std::string::npos)
            throw ScriptError{"not a name: " + name};
        eng::Found f = eng::findByName(g_.stage.root(), name, eng::Match::Unique);
        if (f.ambiguous) throw ScriptError{"ambiguous name " + name + " on this screen"};
        if (!f.node) throw ScriptError{"no " + name + " on this screen"};
        return *f.node;
    }

    Point pointOf(const std::string& name) {
        auto p = eng::paintedPoint(resolve(name));
        if (!p) throw ScriptError{name + " has nothing painted"};
        return *p;
    }

    // Stricter than pointOf(): the node must also be shown and reachable by a press, so a script
    // fails here instead of pressing something else.
    Point pressPoint(const std::string& name) {
        eng::Node& n = resolve(name);
        if (!n.shown()) throw ScriptError{name + " is hidden"};
        auto p = eng::paintedPoint(n);
        if (!p) throw ScriptError{name + " has nothing painted"};
        // NAME can be pressed when it is what is painted on top there, or when a press there goes
        // to it: a drawing on top that takes no presses (an outline over a part) does not hide it.
        auto within = [&](eng::Node* t) {
            for (; t; t = t->parent())
                if (t == &n) return true;
            return false;
        };
        eng::Node* top = eng::topPaintedAt(g_.stage.root(), *p);
        if (within(top) || within(g_.stage.controlAt(*p))) return *p;
        throw ScriptError{name + " cannot be pressed: " + (top ? top->path() : std::string("nothing")) +
                          " is on top of it"};
    }

    void dump(const std::string& name) {
        eng::Node& n = resolve(name);
        using eng::num;
        eng::Affine t = n.stageTransform();
        eng::Point at = t.apply({0, 0});
        eng::Rect box = eng::paintedBox(n, t);
        // With nothing painted, the box shrinks to the node's own origin, so the trace still has
        // four numbers.
        if (box.empty) box = eng::Rect::of(at.x, at.y, at.x, at.y);
        auto p = eng::paintedPoint(n);
        char tint[16] = "none";
        // The mask keeps the low 24 bits, so the six digits fit the buffer: 0xFF123456 prints as
        // 123456.
        if (n.tint) std::snprintf(tint, sizeof tint, "%06x", *n.tint & 0xFFFFFF);
        std::string s = "dump " + name + " frame=" + std::to_string(n.frame()) +
                        " playing=" + (n.playing() ? "1" : "0") + " visible=" + (n.shown() ? "1" : "0") +
                        " x=" + num(at.x) + " y=" + num(at.y) + " tint=" + tint + " box=" + num(box.left) + "," +
                        num(box.top) + "," + num(box.right) + "," + num(box.bottom) +
                        " point=" + (p ? num(p->x) + "," + num(p->y) : std::string("none"));
        if (n.text) s += " text=\"" + *n.text + "\"";
        g_.trace.line(s);
    }

    void screenshot(const std::string& file) {
        // The picture is in whole pixels, with any fraction of the stage size dropped.
        int w = int(g_.stage.width()), h = int(g_.stage.height());
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* cr = cairo_create(s);
        renderer_.paintStage(cr, g_.stage.root(), w, h, g_.stage.width(), g_.stage.height());
        cairo_destroy(cr);
        cairo_status_t st = cairo_surface_write_to_png(s, file.c_str());
        cairo_surface_destroy(s);
        // Thrown only after the surface is freed, since cairo's objects do not free themselves.
        if (st != CAIRO_STATUS_SUCCESS) throw ScriptError{"cannot write " + file};
    }

    Game& g_;
    eng::Renderer renderer_;
};

}  // namespace

int runHeadless(const std::string& scriptPath, const std::string& tracePath, const DriverRun& given) {
    noteEndingSignals();
    DriverRun run = given;
    // A script that comes through a pipe may be cut short: its last line must end.
    struct stat st {};
    // If this fails, wholeLines stays off and opening the script below reports the trouble.
    int got = scriptPath == "-" ? ::fstat(0, &st) : ::stat(scriptPath.c_str(), &st);
    // Replaces whatever the caller set. A regular file, even one redirected to standard input, may
    // end without a newline.
    run.wholeLines = got == 0 && !S_ISREG(st.st_mode);
    std::ifstream scriptFile;
    std::istream* script = &std::cin;
    if (scriptPath != "-") {
        scriptFile.open(scriptPath);
        if (!scriptFile) {
            std::cerr << "cannot read script " << scriptPath << "\n";
            return 2;
        }
        script = &scriptFile;
    }
    std::ofstream traceFile;
    std::ostream* trace = &std::cout;
    if (tracePath != "-") {
        // Opening empties the file, so it comes after the script has opened: a mistyped script
        // name does not wipe an old trace.
        traceFile.open(tracePath, std::ios::trunc);
        if (!traceFile) {
            std::cerr << "cannot write trace " << tracePath << "\n";
            return 2;
        }
        trace = &traceFile;
    }
    return runScript(run, *script, *trace, std::cerr);
}

int runScript(const DriverRun& run, std::istream& script, std::ostream& trace, std::ostream& err) {
    GameOptions opt;
    opt.assetsDir = run.assetsDir;
    opt.dataDir = run.dataDir;
    opt.seed = run.seed;
    opt.family = run.family;
    opt.storePages = run.storePages;
    opt.voicesDir = run.voicesDir;
    opt.sharedVoicesDir = run.sharedVoicesDir;
    opt.audio = run.audio;
    opt.capture = run.capture;
    opt.storeComplaint = run.storeComplaint;
    // Holds the caller's stream by reference, which is sound because the game is destroyed before
    // this function returns.
    opt.traceSink = [&trace](const std::string& l) { trace << l << '\n'; };
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>(opt);
        game->start();
    } catch (const eng::AssetError& e) {
        trace.flush();
        err << "vocales: " << e.what() << "\n";
        return 1;
    }
    Driver d(*game);
    std::string line;
    int lineNo = 0;
    // quit() is asked first, so no further line is waited for once the game has ended.
    while (!d.quit() && std::getline(script, line)) {
        ++lineNo;
        if (d.quit()) break;  // ended while the line came: it is not run
        // getline() reaches the end of input in a successful read only when the last line lacks
        // its newline. That line is not run: `tick 100` cut short could read `tick 10`.
        if (run.wholeLines && script.eof()) {
            trace.flush();
            err << "script:" << lineNo << ": the last line has no newline: the script was cut short\n";
            return 2;
        }
        try {
            d.run(line);
        } catch (const ScriptError& e) {
            // Flushed before the error is written, so that the trace up to the failing line is
            // already out.
            trace.flush();
            err << "script:" << lineNo << ": " << printable(e.message) << "\n";
            return 2;
        } catch (const eng::AssetError& e) {
            trace.flush();
            err << "vocales: " << e.what() << "\n";
            return 1;
        }
        // Lets a program at the other end of a pipe read each answer before it sends the next
        // line.
        trace.flush();
    }
    // A game that quit by itself needs nothing more. At the plain end of the script the pending
    // stores are written without quitting.
    if (!game->platform.quitting()) {
        if (endingSignalled()) game->main->quit();  // as when the window is closed
        else game->stores.writePending();
    }
    trace.flush();
    return 0;
}

}  // namespace vocales
