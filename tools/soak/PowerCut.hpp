// SPDX-License-Identifier: GPL-3.0-or-later
// Power cuts for the stores: a child process writes and flushes both stores in a loop, each
// round with new values, while this process kills it with SIGKILL at random moments. After
// each kill both stores must read whole: every key of one round, never a mix of two rounds,
// never a round older than one read before, never absent once present.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "engine/platform/Store.hpp"
#include "engine/scene/Trace.hpp"

namespace soak {

// The values of round `n` in each store: checked together, so a mix of rounds shows.
inline std::string styleOf(long n) { return std::to_string(n % 4 + 1); }
inline std::string padOf(long n) { return std::string(size_t(n % 97 + 1), char('a' + n % 26)); }
inline std::string levelOf(long n) { return std::to_string(n % 5); }

struct CutReport {
    int kills = 0;
    long rounds = 0;  // the last round found on disk
    std::string problem;
};

namespace detail {
// The round a store holds on disk, or nothing; a store that is there but not whole is a problem.
inline std::optional<long> roundOf(const eng::StoreService& s, const std::string& store, std::string& problem) {
    auto gen = s.onDisk(store, "gen");
    bool isStyle = store == "DatosUser";
    auto a = s.onDisk(store, isStyle ? "tipoletra" : "visits");
    auto b = s.onDisk(store, "pad");
    if (!gen && !a && !b) return std::nullopt;
    if (!gen || !a || (!b && isStyle)) {
        problem = store + " is not whole";
        return std::nullopt;
    }
    long n = std::stol(*gen);
    bool same = isStyle ? (*a == styleOf(n) && b && *b == padOf(n)) : *a == levelOf(n);
    if (!same) problem = store + " mixes round " + *gen + " with another";
    return n;
}

[[noreturn]] inline void writeForever(const std::string& dir, long from) {
    eng::Trace quiet;
    eng::StoreService stores(dir, quiet);
    for (long n = from;; ++n) {
        auto d = stores.open("DatosUser");
        d->set("tipoletra", styleOf(n));
        d->set("pad", padOf(n));
        d->set("gen", std::to_string(n));
        d->flush();
        auto v = stores.open("volumen");
        v->set("visits", levelOf(n));
        v->set("gen", std::to_string(n));
        v->close();
    }
}
}  // namespace detail

inline CutReport powerCuts(const std::string& dir, int kills, uint64_t seed) {
    CutReport rep;
    std::mt19937_64 rng(seed);
    eng::Trace quiet;
    eng::StoreService reader(dir, quiet);
    long last[2] = {-1, -1};
    const char* names[2] = {"DatosUser", "volumen"};
    for (int k = 0; k < kills && rep.problem.empty(); ++k) {
        long from = std::max(last[0], last[1]) + 1;
        pid_t pid = fork();
        if (pid < 0) {
            rep.problem = "cannot fork";
            break;
        }
        if (pid == 0) detail::writeForever(dir, from);
        // Some kills land before the first write, most in the middle of one.
        usleep(useconds_t(std::uniform_int_distribution<int>(0, 6000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ++rep.kills;
        for (int i = 0; i < 2 && rep.problem.empty(); ++i) {
            auto n = detail::roundOf(reader, names[i], rep.problem);
            if (!rep.problem.empty()) break;
            if (!n) {
                if (last[i] >= 0) rep.problem = std::string(names[i]) + " vanished after round " + std::to_string(last[i]);
                continue;
            }
            if (*n < last[i])
                rep.problem = std::string(names[i]) + " went back from round " + std::to_string(last[i]) + " to " +
                              std::to_string(*n);
            last[i] = *n;
        }
    }
    rep.rounds = std::max(last[0], last[1]);
    return rep;
}

}  // namespace soak
