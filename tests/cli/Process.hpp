// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the game's executable as a separate process, with exactly the arguments and environment
// given (no shell), in a chosen working folder, and keeps its exit status and output.
#pragma once
#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/Scratch.hpp"

namespace vocales::test {

struct Exit {
    int status = -1;  // the exit status, or -1 when the process did not exit normally
    bool hung = false;  // killed after Spawn::hangSeconds
    std::string out, err;
};

struct Spawn {
    std::vector<std::string> args;            // after the program name
    std::map<std::string, std::string> env;   // the whole environment
    std::string cwd;                          // empty: this process's
    std::string input;                        // standard input
    bool unprivileged = false;                // as root: without the rights that pass over permissions
    std::string fullFolder;                   // an existing folder to turn into a full disk
    int hangSeconds = 120;                    // then it is killed: a run that never ends
};

// The exit status of a child that could not make `fullFolder` a full disk (no mount rights).
constexpr int kCannotFillDisk = 125;
// The exit status of a child that could not give up the rights that pass over permissions.
constexpr int kCannotDropRights = 124;

// Root keeps its user and group but loses, for itself and whatever it runs, the capabilities
// that read, enter and write past a file's mode: the folder's own mode decides, as for a user,
// wherever the checkout lives. False when the system does not let it.
inline bool dropPermissionOverrides() {
    const int caps[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
    for (int c : caps)
        if (::prctl(PR_CAPBSET_DROP, c, 0, 0, 0) != 0) return false;  // gone after exec too
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &head, data) != 0) return false;
    for (int c : caps)
        for (auto* set : {&data[0].effective, &data[0].permitted, &data[0].inheritable}) *set &= ~(1u << c);
    return ::syscall(SYS_capset, &head, data) == 0;
}

// The sanitizers' settings pass through, so a child checks leaks as the test does.
inline std::map<std::string, std::string> sanitizerEnv() {
    std::map<std::string, std::string> env;
    for (const char* k : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "PATH"})
        if (const char* v = std::getenv(k)) env[k] = v;
    env["SDL_AUDIODRIVER"] = "dummy";
    return env;
}

// The argument and environment arrays execve takes, built before fork (the child only execs).
struct ExecArrays {
    std::vector<std::string> args, env;
    std::vector<char*> argv, envp;
    ExecArrays(const std::string& exe, const Spawn& s) : args{exe} {
        args.insert(args.end(), s.args.begin(), s.args.end());
        for (auto& [k, v] : s.env) env.push_back(k + "=" + v);
        for (auto& a : args) argv.push_back(a.data());
        for (auto& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
    }
};

inline Exit spawn(const std::string& exe, const Spawn& s) {
    namespace fs = std::filesystem;
    static int n = 0;
    fs::path dir = testsTemp() / ("spawn-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    fs::create_directories(dir);
    std::string in = (dir / "in").string(), out = (dir / "out").string(), err = (dir / "err").string();
    std::ofstream(in) << s.input;

    ExecArrays call(exe, s);

    pid_t pid = ::fork();
    if (pid == 0) {
        int fi = ::open(in.c_str(), O_RDONLY), fo = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
            fe = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fi < 0 || fo < 0 || fe < 0 || ::dup2(fi, 0) < 0 || ::dup2(fo, 1) < 0 || ::dup2(fe, 2) < 0) ::_exit(126);
        if (!s.cwd.empty() && ::chdir(s.cwd.c_str()) != 0) ::_exit(126);
        if (!s.fullFolder.empty()) {
            // A tiny file system of the child's own (gone with it), filled to the last byte.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", s.fullFolder.c_str(), "tmpfs", 0, "size=64k") != 0)
                ::_exit(kCannotFillDisk);
            std::string filler = s.fullFolder + "/filler";
            int f = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            char block[4096] = {};
            while (f >= 0 && ::write(f, block, sizeof block) > 0) {
            }
            if (f >= 0) ::close(f);
        }
        if (s.unprivileged && ::geteuid() == 0 && !dropPermissionOverrides()) ::_exit(kCannotDropRights);
        ::execve(exe.c_str(), call.argv.data(), call.envp.data());
        ::_exit(127);
    }
    Exit r;
    int st = 0;
    // A game that hangs (waiting on a pipe, say) fails its case instead of the whole run.
    pid_t done = 0;
    for (int waited = 0; pid > 0 && (done = ::waitpid(pid, &st, WNOHANG)) == 0; waited += 10) {
        if (waited >= s.hangSeconds * 1000) {
            ::kill(pid, SIGKILL);
            done = ::waitpid(pid, &st, 0);
            r.hung = true;
            break;
        }
        ::usleep(10'000);
    }
    if (done == pid && WIFEXITED(st)) r.status = WEXITSTATUS(st);
    auto slurp = [](const std::string& f) {
        std::ifstream i(f);
        std::stringstream ss;
        ss << i.rdbuf();
        return ss.str();
    };
    r.out = slurp(out);
    r.err = slurp(err);
    fs::remove_all(dir);
    return r;
}

// A game that runs on while the test writes its script and reads its trace (its standard output
// and error together) through pipes.
struct Live {
    pid_t pid = -1;
    int script = -1, trace = -1;
    std::string seen;  // the trace so far

    Live(const std::string& exe, const Spawn& s) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        ExecArrays call(exe, s);
        pid = ::fork();
        if (pid == 0) {
            if (::dup2(in[0], 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(out[1], 2) < 0) ::_exit(126);
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            ::execve(exe.c_str(), call.argv.data(), call.envp.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        script = in[1];
        trace = out[0];
    }
    ~Live() {
        closeScript();
        closeTrace();
        if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    void write(const std::string& text) {
        if (script >= 0 && ::write(script, text.data(), text.size()) != ssize_t(text.size())) closeScript();
    }
    void closeScript() {
        if (script >= 0) ::close(script);
        script = -1;
    }
    void closeTrace() {
        if (trace >= 0) ::close(trace);
        trace = -1;
    }
    // Reads the trace until it holds `text` (or it ends, or a minute passes); whether it came.
    bool waitFor(const std::string& text) {
        for (int waited = 0; trace >= 0 && seen.find(text) == std::string::npos && waited < 60'000; waited += 100) {
            pollfd p{trace, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[4096];
            ssize_t n = ::read(trace, buf, sizeof buf);
            if (n <= 0) break;
            seen.append(buf, size_t(n));
        }
        return seen.find(text) != std::string::npos;
    }
    // The exit status once it ends (-1: it did not exit by itself, as when a signal killed it).
    int status() {
        waitFor("\x01never");  // the rest of the trace
        int st = 0;
        pid_t done = 0;
        for (int waited = 0; (done = ::waitpid(pid, &st, WNOHANG)) == 0 && waited < 60'000; waited += 10)
            ::usleep(10'000);
        if (done != pid) return -1;
        pid = -1;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
};

inline size_t lineCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

}  // namespace vocales::test
