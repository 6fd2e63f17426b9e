// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the game's executable as a separate process, with exactly the arguments and environment
// given (no shell), in a chosen working folder, and keeps its exit status and output.
#pragma once
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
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

namespace vocales::test {

struct Exit {
    int status = -1;  // the exit status, or -1 when the process did not exit normally
    std::string out, err;
};

struct Spawn {
    std::vector<std::string> args;            // after the program name
    std::map<std::string, std::string> env;   // the whole environment
    std::string cwd;                          // empty: this process's
    std::string input;                        // standard input
    bool unprivileged = false;                // as root: without the rights that pass over permissions
    std::string fullFolder;                   // an existing folder to turn into a full disk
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

// The tests' own temporary folder, one per user (another user's is not ours to write in).
inline std::filesystem::path testsTemp() {
    return std::filesystem::temp_directory_path() / ("vocales-tests-" + std::to_string(::getuid()));
}

inline Exit spawn(const std::string& exe, const Spawn& s) {
    namespace fs = std::filesystem;
    static int n = 0;
    fs::path dir = testsTemp() / ("spawn-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    fs::create_directories(dir);
    std::string in = (dir / "in").string(), out = (dir / "out").string(), err = (dir / "err").string();
    std::ofstream(in) << s.input;

    std::vector<std::string> argStore{exe};
    argStore.insert(argStore.end(), s.args.begin(), s.args.end());
    std::vector<std::string> envStore;
    for (auto& [k, v] : s.env) envStore.push_back(k + "=" + v);
    std::vector<char*> argv, envp;
    for (auto& a : argStore) argv.push_back(a.data());
    for (auto& e : envStore) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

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
        ::execve(exe.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    Exit r;
    int st = 0;
    if (pid > 0 && ::waitpid(pid, &st, 0) == pid && WIFEXITED(st)) r.status = WEXITSTATUS(st);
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

inline size_t lineCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

}  // namespace vocales::test
