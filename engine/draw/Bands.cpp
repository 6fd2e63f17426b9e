// SPDX-License-Identifier: GPL-3.0-or-later
#include "Bands.hpp"

#include <system_error>

namespace eng {

// Shares the numbered jobs of a run among waiting threads and the caller. run() sets up the round
// under the mutex and wakes the helpers; all then draw job numbers from one atomic counter until
// none are left. The round's state exists once, so only one run() may be going at a time.
Bands::Bands(int helpers) {
    for (int i = 0; i < helpers; ++i) {
        try {
            threads_.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
            break;  // fewer threads to be had: fewer work at once
        }
    }
}

Bands::~Bands() {
    {
        std::lock_guard<std::mutex> lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
}

void Bands::work(std::exception_ptr& failed) {
    for (int i; (i = next_.fetch_add(1)) < jobs_;) {
        try {
            (*job_)(i);
        } catch (...) {
            if (!failed) failed = std::current_exception();
        }
    }
}

void Bands::run(int n, const std::function<void(int)>& job) {
    if (n <= 0) return;
    if (n == 1 || threads_.empty()) {
        for (int i = 0; i < n; ++i) job(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_);
        job_ = &job;
        jobs_ = n;
        next_ = 0;
        busy_ = int(threads_.size());
        failed_ = nullptr;
        ++round_;
    }
    cv_.notify_all();
    std::exception_ptr mine;
    work(mine);
    std::unique_lock<std::mutex> lock(m_);
    // Waits for the helpers, not just the jobs: one that wakes late still reads job_ and jobs_,
    // which the next round overwrites.
    cv_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
    if (!mine) mine = failed_;
    lock.unlock();
    if (mine) std::rethrow_exception(mine);
}

void Bands::serve() {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
        cv_.wait(lock, [&] { return stop_ || round_ != seen; });
        if (stop_) return;
        seen = round_;
        lock.unlock();
        std::exception_ptr failed;
        work(failed);
        lock.lock();
        if (failed && !failed_) failed_ = failed;
        // Helpers and caller wait on the same condition, so notify_one could wake a helper instead
        // of run().
        if (--busy_ == 0) cv_.notify_all();
    }
}

}  // namespace eng
