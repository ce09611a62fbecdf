#include "app/MainThreadSynchronizer.h"

#include <QThread>
#include <algorithm>

namespace kavrin {

MainThreadSynchronizer::MainThreadSynchronizer() = default;

MainThreadSynchronizer::~MainThreadSynchronizer() {
    Close();
}

bool MainThreadSynchronizer::Run(const std::function<void()>& call) {
    if (QThread::currentThread() == thread()) {
        // Already on the main thread: waiting for ourselves would never end.
        if (IsClosed()) return false;
        call();
        return true;
    }
    Request request{&call};
    {
        const std::lock_guard lock(mutex_);
        if (closed_) return false;
        pending_.push_back(&request);
    }
    // Only a wake-up goes through Qt; the request itself stays under our mutex.
    QMetaObject::invokeMethod(this, "RunPendingCalls", Qt::QueuedConnection);

    std::unique_lock lock(mutex_);
    callDone_.wait(lock, [&] { return request.done || (closed_ && !request.running); });
    if (!request.done) std::erase(pending_, &request);
    return request.done;
}

void MainThreadSynchronizer::RunPendingCalls() {
    for (;;) {
        Request* request = nullptr;
        {
            const std::lock_guard lock(mutex_);
            if (closed_ || pending_.empty()) return;
            request = pending_.front();
            pending_.pop_front();
            request->running = true;
        }
        (*request->call)();
        {
            const std::lock_guard lock(mutex_);
            request->running = false;
            request->done = true;
        }
        // The worker may return and drop the request as soon as the lock is released.
        callDone_.notify_all();
    }
}

void MainThreadSynchronizer::Close() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    callDone_.notify_all();
}

bool MainThreadSynchronizer::IsClosed() const {
    const std::lock_guard lock(mutex_);
    return closed_;
}

}  // namespace kavrin
