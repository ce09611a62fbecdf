#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace kavrin {

// Runs calls from a worker thread on the thread this object lives on (the main thread), and
// blocks the worker until the call has run. Once closed, pending and later calls return at
// once without running, so the main thread may then join the worker without a deadlock.
//
// The hand-over is guarded by std::mutex and std::condition_variable only; Qt merely wakes the
// main thread, so thread checkers see every hand-over.
class MainThreadSynchronizer : public QObject {
    Q_OBJECT

public:
    MainThreadSynchronizer();
    ~MainThreadSynchronizer() override;

    // Worker side. True when call ran on the main thread; false when the synchronizer was
    // closed before the main thread began to run it.
    bool Run(const std::function<void()>& call);

    // Main-thread side. A call already running goes on to its end; its worker waits for that.
    void Close();
    bool IsClosed() const;

private:
    struct Request {
        const std::function<void()>* call;
        bool running = false;
        bool done = false;
    };

    Q_INVOKABLE void RunPendingCalls();

    mutable std::mutex mutex_;
    std::condition_variable callDone_;
    std::deque<Request*> pending_;
    bool closed_ = false;
};

}  // namespace kavrin
