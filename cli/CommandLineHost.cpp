#include "cli/CommandLineHost.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "common/text/SystemErrorText.h"

namespace kavrin {

namespace {

// Backstop only: how often the main thread checks for a worker that ended without its
// end-of-run call. Normal wake-ups come from the event and signal descriptors.
constexpr int kWorkerCheckMs = 250;

void DrainEvent(int fd) {
    std::uint64_t count = 0;
    while (read(fd, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
    }
}

}  // namespace

CommandLineHost::CommandLineHost(ProgressDisplay& display)
    : display_(display), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (!wake_.Valid()) throw SystemError(errno, "eventfd");
}

void CommandLineHost::Synchronize(const std::function<void()>& call) {
    std::unique_lock lock(mutex_);
    if (stopped_) return;
    pending_ = &call;
    pendingDone_ = false;
    const std::uint64_t one = 1;
    if (write(wake_.Get(), &one, sizeof one) != static_cast<ssize_t>(sizeof one)) {
        pending_ = nullptr;
        return;
    }
    served_.wait(lock, [this] { return pendingDone_ || stopped_; });
    pending_ = nullptr;
}

bool CommandLineHost::ServeUntilEndOfRun(TThread& worker, StopSignals& signals) {
    bool stopRequested = false;
    std::array<pollfd, 2> watched{pollfd{wake_.Get(), POLLIN, 0}, pollfd{signals.Fd(), POLLIN, 0}};
    while (!outcome_) {
        const int ready = poll(watched.data(), watched.size(), kWorkerCheckMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            worker.Terminate();  // cannot wait any more: stop the run rather than hang
            break;
        }
        if (watched[1].revents & POLLIN && signals.Consume()) {
            stopRequested = true;
            worker.Terminate();
        }
        if (watched[0].revents & POLLIN) {
            DrainEvent(wake_.Get());
            ServePendingCall();
        }
        if (ready == 0 && worker.Finished()) break;
    }
    StopServing();
    return stopRequested;
}

void CommandLineHost::ServePendingCall() {
    const std::function<void()>* call = nullptr;
    {
        const std::lock_guard lock(mutex_);
        call = pending_;
    }
    if (!call) return;
    // The worker waits in Synchronize meanwhile, so what the call reads is stable.
    (*call)();
    {
        const std::lock_guard lock(mutex_);
        pendingDone_ = true;
    }
    served_.notify_all();
}

void CommandLineHost::StopServing() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    served_.notify_all();
}

}  // namespace kavrin
