/*
 * Runs Execute on its own std::thread, with a terminate flag and a pause that Terminate cuts short
 * through a condition variable.
 */
#include "crawl/TThread.h"

#include <cassert>

namespace kavrin {

TThread::TThread(Synchronizer synchronizer) : synchronizer_(std::move(synchronizer)) {}

TThread::~TThread() {
    assert(!thread_.joinable() && "a derived thread must WaitFor in its destructor");
}

void TThread::Start() {
    thread_ = std::thread([this] {
        Execute();
        finished_.store(true);
    });
}

void TThread::Terminate() {
    {
        const std::lock_guard lock(pauseMutex_);
        // Set under the pause mutex so a Pause between its predicate check and its wait cannot
        // miss the notify.
        terminated_.store(true);
    }
    pauseWake_.notify_all();
}

void TThread::WaitFor() {
    // Skips joining from the thread itself, which std::thread would refuse.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TThread::Pause(std::chrono::milliseconds duration) {
    if (duration.count() <= 0) return;
    std::unique_lock lock(pauseMutex_);
    pauseWake_.wait_for(lock, duration, [this] { return terminated_.load(); });
}

}  // namespace kavrin
