// SPDX-License-Identifier: GPL-3.0-or-later
#include "OneCopy.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <fstream>

namespace vocales {

OneCopy::OneCopy(const std::string& dataDir) : path_(dataDir + "/vocales.lock") {
    if (dataDir.empty()) return;
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        result_ = errno == EWOULDBLOCK ? Result::Taken : Result::NoLock;
        ::close(fd_);
        fd_ = -1;
        return;
    }
    // Ours now, whatever an ended copy left in it: say who holds it.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, pid.data(), pid.size(), 0) == ssize_t(pid.size())) {}
    result_ = Result::Ours;
}

OneCopy::~OneCopy() {
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
}

bool OneCopy::askToRaise() const {
    std::ifstream f(path_);
    std::string text;
    std::getline(f, text);
    long pid = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (r.ec != std::errc() || pid <= 1 || pid == long(::getpid())) return false;
    // Only a copy of the game is asked: a number left in the file must never reach another program.
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    if (name.rfind("vocales", 0) != 0) return false;
    return ::kill(pid_t(pid), SIGUSR1) == 0;
}

namespace {
std::atomic<bool> listening{false};
pthread_t listener;
void (*raiseFn)() = nullptr;

void* listen(void*) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    for (;;) {
        int sig = 0;
        if (sigwait(&set, &sig) != 0) continue;
        if (!listening.load()) return nullptr;
        raiseFn();
    }
}
}  // namespace

void startRaiseListener(void (*raise)()) {
    if (listening.load()) return;
    // Blocked here, the signal is blocked in every thread started after: only sigwait sees it.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    raiseFn = raise;
    listening.store(true);
    if (pthread_create(&listener, nullptr, listen, nullptr) != 0) listening.store(false);
}

void stopRaiseListener() {
    if (!listening.exchange(false)) return;
    pthread_kill(listener, SIGUSR1);
    pthread_join(listener, nullptr);
}

}  // namespace vocales
