// SPDX-License-Identifier: GPL-3.0-or-later
// A few threads that paint the rows of one big frame side by side: a whole frame at 4K is mostly
// copying rasters, and one core alone cannot copy that many pixels in a tick.
#pragma once
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class Bands {
public:
    // `helpers` threads besides the caller's own, started now and waiting.
    explicit Bands(int helpers);
    ~Bands();
    Bands(const Bands&) = delete;
    Bands& operator=(const Bands&) = delete;

    // The threads that work at once: the helpers and the caller.
    int size() const { return int(threads_.size()) + 1; }
    // Runs `job(0)` .. `job(n - 1)` on the helpers and the calling thread, each job taken by
    // whichever is free next, and returns once all have ended. An exception from a job is
    // thrown again here, once the others end.
    void run(int n, const std::function<void(int)>& job);

private:
    void serve();
    void work(std::exception_ptr& failed);

    std::vector<std::thread> threads_;
    std::mutex m_;
    std::condition_variable cv_;
    const std::function<void(int)>* job_ = nullptr;
    int jobs_ = 0;
    std::atomic<int> next_{0};
    unsigned round_ = 0;  // counts runs, so a helper wakes once per run
    int busy_ = 0;
    bool stop_ = false;
    std::exception_ptr failed_;
};

}  // namespace eng
