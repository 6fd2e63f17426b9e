// SPDX-License-Identifier: GPL-3.0-or-later
// The soak: seeded random streams through the headless driver, in parallel processes, over
// every screen; broken driver scripts; power cuts while the stores are written. It prints the
// events run, the screens reached, and for any failure its seed and the script that replays it.
//
//   vocales_soak [--events N] [--streams N] [--jobs N] [--seed N] [--bad-scripts N]
//                [--power-cuts N] [--assets DIR] [--keep DIR] [--stream N [--focus SCREEN]]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BadScripts.hpp"
#include "Finish.hpp"
#include "PowerCut.hpp"
#include "Routes.hpp"
#include "Stream.hpp"
#include "app/Driver.hpp"

namespace fs = std::filesystem;

namespace {

// Runs three kinds of work in forked child processes and adds up what they report. Each job gets a
// directory of its own, writes its outcome to a result file there and exits with 0 or 3; the
// parent keeps up to the chosen number running, reads each result as a child ends, then checks
// what was reached over all the streams together. Inside a stream job the driver and the stream
// feed each other: the driver pulls script lines through one stream buffer and its trace goes back
// through another, so later lines can depend on what the game showed. With a single stream chosen,
// that stream runs in this process without a fork.
struct Options {
    long events = 1000000;
    long streams = 0;  // 0: from the events
    long jobs = 0;     // 0: one per core
    uint64_t seed = 1;
    long badScripts = 2000;
    int powerCuts = 1000;
    std::string assets = ASSETS;
    std::string keep;
    long only = -1;  // replay one stream in the foreground
    std::string focus;  // and steer it only there
};

[[noreturn]] void usage(const std::string& why) {
    std::cerr << "vocales_soak: " << why << "\n"
              << "usage: vocales_soak [--events N] [--streams N] [--jobs N] [--seed N] [--bad-scripts N]\n"
                 "                    [--power-cuts N] [--assets DIR] [--keep DIR] [--stream N [--focus SCREEN]]\n";
    std::exit(2);
}

// Takes decimal digits to the end of the text, so "12x", an empty value and "-3" all end in the
// usage message and exit code 2 rather than a value. This keeps -1 free to mean that no single
// stream was chosen, since 0 is a valid stream number.
long whole(const std::string& s, const std::string& opt) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || v < 0) usage(opt + " needs a whole number");
    return v;
}

// Script lines made on demand by a stream, copied to the life's script file as they go.
class LineSource : public std::streambuf {
public:
    LineSource(soak::Stream& s, std::ostream& copy) : s_(s), copy_(copy) {}

private:
    // Called when the driver has read the current line to its end, so the stream is asked for one
    // line at a time, after it has seen the trace written so far. When the stream has nothing
    // more, end of file closes the script.
    int underflow() override {
        if (gptr() && gptr() < egptr()) return traits_type::to_int_type(*gptr());
        auto l = s_.next();
        if (!l) return traits_type::eof();
        buf_ = *l + "\n";
        // Flushed before the driver gets the line: if the game crashes on it, the script on disk
        // already holds the line that brought it down.
        copy_ << buf_ << std::flush;
        // The read pointers point into buf_, so they must be set again after each assignment,
        // which may move or resize its storage.
        setg(buf_.data(), buf_.data(), buf_.data() + buf_.size());
        return traits_type::to_int_type(*gptr());
    }
    soak::Stream& s_;
    std::ostream& copy_;
    std::string buf_;
};

// The trace, line by line, to the stream.
class TraceSink : public std::streambuf {
public:
    explicit TraceSink(soak::Stream& s) : s_(s) {}

private:
    // No write buffer is ever set, so each character arrives here and a line reaches the stream as
    // soon as its newline is written. Text without a closing newline is held back and not passed
    // on.
    int overflow(int c) override {
        if (c == traits_type::eof()) return 0;
        if (c == '\n') {
            s_.seen(line_);
            line_.clear();
        } else {
            line_ += char(c);
        }
        return c;
    }
    soak::Stream& s_;
    std::string line_;
};

// Gives each life of a stream its own seed that can be worked out again for a replay: stream seed
// 8, life 2 gives 8002.
uint64_t gameSeed(uint64_t stream, int life) { return stream * 1000 + uint64_t(life); }

// One shape for the three kinds of job, so they can share the result file. Broken scripts put
// their script count in events; power cuts put kills in events and the last write round in ticks.
struct Outcome {
    bool ok = true;
    std::string why;
    long events = 0, ticks = 0;
    int lives = 0;
    std::set<std::string> reached;
};

// One stream, life after life until its events are spent and the tour is done.
Outcome runStream(const Options& o, uint64_t id, long budget, const fs::path& dir) {
    Outcome out;
    soak::Stream s(id, budget);
    if (!o.focus.empty()) s.focus(o.focus);
    // The saves live here across the lives of one stream, so a later life starts with what earlier
    // ones stored.
    fs::path data = dir / "data";
    fs::create_directories(data);
    for (int life = 0; !s.done() && s.problem().empty(); ++life) {
        if (life > 10000) {
            out.ok = false;
            out.why = "the game keeps quitting";
            break;
        }
        fs::path script = dir / ("life-" + std::to_string(life) + ".script");
        fs::path before = dir / ("life-" + std::to_string(life) + ".data");
        fs::remove_all(before);
        // A copy of the saves as they stand before this life. The life changes the data directory,
        // so a replay has to start from this copy to meet the same state.
        fs::copy(data, before, fs::copy_options::recursive);
        std::ofstream copy(script);
        if (o.only >= 0) std::ofstream(dir / ("life-" + std::to_string(life) + ".seed")) << gameSeed(id, life) << "\n";
        LineSource src(s, copy);
        TraceSink sink(s);
        std::istream in(&src);
        std::ostream trace(&sink);
        std::ostringstream err;
        // Noted before the run, because the tour may begin during this life; a quit counts as a
        // failure only if the tour was already under way when the life started.
        bool wasTouring = s.touring();
        int rc = vocales::runScript({o.assets, data.string(), gameSeed(id, life)}, in, trace, err);
        out.lives = life + 1;
        auto replay = "replay: vocales_san --headless --seed " + std::to_string(gameSeed(id, life)) + " --data-dir " +
                      before.string() + " --script " + script.string();
        if (rc != 0) {
            out.ok = false;
            out.why = "exit " + std::to_string(rc) + ": " + err.str() + replay;
            break;
        }
        if (!s.problem().empty()) {
            out.ok = false;
            out.why = s.problem() + "\n" + replay;
            break;
        }
        if (s.quitted()) {
            if (wasTouring || s.touring()) {
                // The tour never quits on purpose; random input may have just before it began.
                if (wasTouring) {
                    out.ok = false;
                    out.why = "the game quit during the tour\n" + replay;
                    break;
                }
            }
            s.relaunch();
        }
        // Reached only by a life that passed: the failures above break out first, which leaves
        // their script and saves in place for the replay command.
        if (o.only < 0) {  // a stream run on its own keeps its scripts (and seeds) to look at
            fs::remove(script);
            fs::remove_all(before);
        }
    }
    out.events = s.events;
    out.ticks = s.ticks;
    out.reached = s.reached;
    return out;
}

// Status and counts on the first line, the names reached on the second, then the reason to the end
// of the file. Names end in ';' because some hold spaces, such as "Memory1 won", and the reason
// comes last because it may run over several lines. readOutcome must follow any change here.
void writeOutcome(const fs::path& file, const Outcome& out) {
    std::ofstream f(file);
    f << (out.ok ? "ok" : "FAIL") << " " << out.events << " " << out.ticks << " " << out.lives << "\n";
    for (auto& r : out.reached) f << r << ";";
    f << "\n" << out.why << "\n";
}

Outcome readOutcome(const fs::path& file) {
    Outcome out;
    std::ifstream f(file);
    std::string status, line;
    // A child that died before writing its result leaves no file, so this counts as a failure with
    // zero counts.
    if (!(f >> status >> out.events >> out.ticks >> out.lives)) {
        out.ok = false;
        out.why = "no result written";
        return out;
    }
    out.ok = status == "ok";
    // The first getline takes what is left of the status line after the numbers; the second reads
    // the names.
    std::getline(f, line);
    std::getline(f, line);
    std::istringstream rs(line);
    for (std::string r; std::getline(rs, r, ';');)
        if (!r.empty()) out.reached.insert(r);
    std::stringstream why;
    why << f.rdbuf();
    out.why = why.str();
    return out;
}

// Keeps the end of a long file: of 10000 bytes, the last 4000 after "...". A file that cannot be
// opened gives an empty string.
std::string tail(const fs::path& file, size_t max = 4000) {
    std::ifstream f(file);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string s = ss.str();
    return s.size() > max ? "..." + s.substr(s.size() - max) : s;
}

// A running child as the parent knows it: pid matches it to what wait returns, and the start of
// name decides which totals its counts go to.
struct Job {
    pid_t pid;
    std::string name;
    fs::path dir;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "--events") o.events = whole(value(), a);
        else if (a == "--streams") o.streams = whole(value(), a);
        else if (a == "--jobs") o.jobs = whole(value(), a);
        else if (a == "--seed") o.seed = uint64_t(whole(value(), a));
        else if (a == "--bad-scripts") o.badScripts = whole(value(), a);
        else if (a == "--power-cuts") o.powerCuts = int(whole(value(), a));
        else if (a == "--assets") o.assets = value();
        else if (a == "--keep") o.keep = value();
        else if (a == "--stream") o.only = whole(value(), a);
        else if (a == "--focus") o.focus = value();
        else usage("unknown option: " + a);
    }
    // At least one job even if the system cannot tell the number of cores; zero would start no
    // child below and would be a divisor for the broken scripts.
    if (o.jobs == 0) o.jobs = std::max(1L, long(sysconf(_SC_NPROCESSORS_ONLN)));
    // By default 1000000 / 25000 + 1 = 41 streams of 24390 events each. With more than 41 jobs
    // there is one stream per job, so the budget then depends on the number of jobs.
    if (o.streams == 0) o.streams = std::max(o.jobs, o.events / 25000 + 1);
    long budget = o.events / o.streams;
    fs::path root = o.keep.empty() ? fs::temp_directory_path() / ("vocales-soak-" + std::to_string(getpid())) : fs::path(o.keep);
    fs::create_directories(root);

    if (o.only >= 0) {
        auto dir = root / ("stream-" + std::to_string(o.only));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The same seed sum as the stream jobs below, so number 5 here repeats "stream 5" of a
        // full run, given the same seed, events and number of streams.
        auto out = runStream(o, o.seed + uint64_t(o.only), budget, dir);
        std::cout << (out.ok ? "ok" : "FAIL: " + out.why) << "\n";
        for (auto& r : out.reached) std::cout << "reached " << r << "\n";
        return out.ok ? 0 : 1;
    }

    auto start = std::chrono::steady_clock::now();
    std::cout << "soak: " << o.events << " events in " << o.streams << " streams, " << o.badScripts
              << " broken scripts, " << o.powerCuts << " power cuts, " << o.jobs << " at a time" << std::endl;

    // The work, as jobs for child processes: a crash or a sanitizer report ends only its own.
    std::vector<std::pair<std::string, std::function<int(const fs::path&)>>> work;
    for (long k = 0; k < o.streams; ++k) {
        uint64_t id = o.seed + uint64_t(k);
        // The result goes through a file because the child shares no memory with the parent after
        // the fork. Exit code 3 means a failure that was written down, which the parent tells
        // apart from a crash.
        work.push_back({"stream " + std::to_string(k) + " (seed " + std::to_string(id) + ")", [&o, id, budget](const fs::path& dir) {
                            auto out = runStream(o, id, budget, dir);
                            writeOutcome(dir / "result", out);
                            return out.ok ? 0 : 3;
                        }});
    }
    // Rounded up so the scripts fit in at most one job per slot: 2000 scripts over 8 jobs gives
    // 251 each, and 243 for the last. Each job's seed moves on by the scripts handed out before
    // it.
    long perJob = std::max(1L, o.badScripts / o.jobs + 1);
    for (long done = 0; done < o.badScripts; done += perJob) {
        long n = std::min(perJob, o.badScripts - done);
        uint64_t seed = o.seed + uint64_t(done);
        work.push_back({"broken scripts from seed " + std::to_string(seed), [&o, seed, n](const fs::path& dir) {
                            auto rep = soak::runBadScripts(o.assets, dir, seed, n);
                            Outcome out;
                            out.ok = rep.problem.empty();
                            out.why = rep.problem;
                            out.events = rep.scripts;
                            writeOutcome(dir / "result", out);
                            return out.ok ? 0 : 3;
                        }});
    }
    if (o.powerCuts > 0)
        work.push_back({"power cuts", [&o](const fs::path& dir) {
                            fs::create_directories(dir / "data");
                            auto rep = soak::powerCuts((dir / "data").string(), o.powerCuts, o.seed);
                            Outcome out;
                            out.ok = rep.problem.empty();
                            out.why = rep.problem;
                            out.events = rep.kills;
                            out.ticks = rep.rounds;
                            writeOutcome(dir / "result", out);
                            return out.ok ? 0 : 3;
                        }});

    std::vector<Job> running;
    size_t nextJob = 0;
    long events = 0, ticks = 0, lives = 0, scripts = 0, kills = 0, rounds = 0;
    std::set<std::string> reached;
    std::vector<std::string> failures;
    auto collect = [&](const Job& j, int status) {
        Outcome out = readOutcome(j.dir / "result");
        // Codes 0 and 3 come from the jobs themselves. Anything else, or a signal, overrides
        // whatever the result file says, even an "ok" written before a leak was reported on exit.
        bool clean = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
        if (!clean) {
            out.ok = false;
            out.why = (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                           : "exit " + std::to_string(WEXITSTATUS(status))) +
                      " (a crash, a sanitizer report or a leak)\n" + tail(j.dir / "stderr") +
                      "\nits scripts are in " + j.dir.string();
        }
        // Totals are chosen by the start of the job's name, so the names given when the work is
        // queued must keep their first word.
        if (j.name.rfind("stream", 0) == 0) {
            events += out.events;
            ticks += out.ticks;
            lives += out.lives;
            reached.insert(out.reached.begin(), out.reached.end());
        } else if (j.name.rfind("broken", 0) == 0) {
            scripts += out.events;
        } else {
            kills += out.events;
            rounds = out.ticks;
        }
        // A failed job keeps its directory, since its message may point to scripts inside it.
        if (!out.ok) failures.push_back(j.name + ": " + out.why);
        else fs::remove_all(j.dir);
    };
    while (nextJob < work.size() || !running.empty()) {
        // Fills the free slots first, then waits below for any one child to end, which frees the
        // next slot.
        while (nextJob < work.size() && long(running.size()) < o.jobs) {
            auto& [name, fn] = work[nextJob];
            fs::path dir = root / ("job-" + std::to_string(nextJob));
            fs::remove_all(dir);
            fs::create_directories(dir);
            // Empties the output buffer before the fork; otherwise the child would inherit the
            // pending text and print it again when it exits.
            std::cout.flush();
            pid_t pid = fork();
            if (pid == 0) {
                // Sends the child's error output to a file in its own directory, from which
                // collect quotes the end if the child crashes.
                std::FILE* e = std::freopen((dir / "stderr").c_str(), "w", stderr);
                (void)e;
                std::exit(fn(dir));  // exit, not _exit: the leak check runs on the way out
            }
            running.push_back({pid, name, dir});
            ++nextJob;
        }
        int status = 0;
        pid_t pid = wait(&status);
        if (pid < 0) break;
        for (size_t i = 0; i < running.size(); ++i)
            if (running[i].pid == pid) {
                collect(running[i], status);
                running.erase(running.begin() + long(i));
                break;
            }
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<std::string> missing;
    // The stretches of a solved puzzle and the finished games take a few thousand events a
    // stream to reach; a short slice only reports them.
    bool longStreams = budget >= 10000;
    // A screen counts as reached if any one stream saw it. With 100000 events in 20 streams the
    // budget is 5000, so PuzzleSolved and ResetRelay may be absent without being listed.
    for (auto& s : soak::required())
        if (!reached.count(s) && (longStreams || !soak::finishOnly(s)))
            missing.push_back(s);
    for (auto& f : soak::finishes())
        if (!reached.count(f.label) && longStreams) missing.push_back(f.label);
    std::cout << "events: " << events << " (and " << ticks << " ticks) over " << lives << " launches in " << secs
              << " s\n";
    std::cout << "screens reached: " << reached.size() << ":";
    for (auto& r : reached) std::cout << " " << (r.find(' ') != std::string::npos ? "\"" + r + "\"" : r);
    std::cout << "\n";
    if (!missing.empty()) {
        std::cout << "screens never reached:";
        for (auto& m : missing) std::cout << " " << m;
        std::cout << "\n";
        // The 15 required screens ask for 1500 events; a smaller run still lists what it missed
        // but does not fail for it.
        if (o.events >= long(soak::required().size()) * 100) failures.push_back("not every screen was reached");
    }
    std::cout << "broken scripts: " << scripts << "; power cuts: " << kills << " (up to write round " << rounds
              << ")\n";
    for (auto& f : failures) std::cout << "FAILED " << f << "\n";
    if (failures.empty()) {
        std::cout << "no crash, no sanitizer report, no leak, no stuck state\n";
        // The directory goes only after a run without failures and when no place to keep it was
        // named.
        if (o.keep.empty()) fs::remove_all(root);
    }
    return failures.empty() ? 0 : 1;
}
