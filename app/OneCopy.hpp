// SPDX-License-Identifier: GPL-3.0-or-later
// One window at a time on one data folder: a second start (an impatient double click) leaves
// the stores to the copy that runs and asks it to come to the front. The lock is a file in the
// data folder held with flock, so the system lets go of it when a copy ends in any way, a crash
// included, and the next start takes it over.
#pragma once
#include <optional>
#include <string>

namespace vocales {

class OneCopy {
public:
    enum class Result { Ours, Taken, NoLock };
    // Tries to take the lock of `dataDir` ("vocales.lock" in it). NoLock when the folder has no
    // room for one (the game then plays without it).
    explicit OneCopy(const std::string& dataDir);
    ~OneCopy();
    OneCopy(const OneCopy&) = delete;
    OneCopy& operator=(const OneCopy&) = delete;
    Result result() const { return result_; }
    // When Taken: asks the copy that holds the lock to raise its window. False when it cannot
    // be found as a running copy of the game.
    bool askToRaise() const;

private:
    Result result_ = Result::NoLock;
    int fd_ = -1;
    std::string path_;
};

// The window listens for a second start's request to come to the front: `raise` runs on the
// listening thread each time (it must only post an event). Call before any other thread
// starts; stopRaiseListener before `raise` can no longer be called.
void startRaiseListener(void (*raise)());
void stopRaiseListener();

}  // namespace vocales
