#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kavrin {

// A small worker-thread base: a terminate flag the work polls, a synchronized call into
// the host's main thread, and an interruptible pause. Whoever starts a thread joins it
// (WaitFor); a derived class must call WaitFor in its destructor, since Execute is virtual.
class TThread {
public:
    using Synchronizer = std::function<void(const std::function<void()>&)>;

    explicit TThread(Synchronizer synchronizer);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Start();  // begins Execute on a new thread (the Resume of a suspended thread)
    void Terminate();
    bool Terminated() const { return terminated_.load(); }
    const std::atomic<bool>& TerminateFlag() const { return terminated_; }
    void WaitFor();  // joins; harmless when not started or already joined
    bool Finished() const { return finished_.load(); }

protected:
    virtual void Execute() = 0;
    void Synchronize(const std::function<void()>& call) const { synchronizer_(call); }
    // Waits for the given time, or less when Terminate is called meanwhile.
    void Pause(std::chrono::milliseconds duration);

private:
    Synchronizer synchronizer_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::mutex pauseMutex_;
    std::condition_variable pauseWake_;
    std::thread thread_;
};

}  // namespace kavrin
