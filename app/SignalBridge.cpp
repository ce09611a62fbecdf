#include "app/SignalBridge.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cassert>
#include <cerrno>

namespace kavrin {

namespace {

// A signal handler can reach nothing but globals; this one only holds the pipe's write end
// while a bridge exists. A lock-free atomic is safe to read inside the handler.
std::atomic<int> pipeWriteFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void WriteSignalNumber(int signalNumber) {
    const int savedErrno = errno;
    const int fd = pipeWriteFd.load();
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a pending stop; losing this byte loses nothing.
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

SignalBridge::SignalBridge(QObject* parent) : QObject(parent) {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
    readFd_ = fds[0];
    writeFd_ = fds[1];
    [[maybe_unused]] const int before = pipeWriteFd.exchange(writeFd_);
    assert(before < 0 && "one signal bridge at a time");

    struct sigaction action {};
    action.sa_handler = WriteSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // other threads' system calls go on undisturbed
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], nullptr, &previous_[i]);
        // Started under nohup, or in the background by a shell: the starter wants these ignored.
        if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
    }
}

SignalBridge::~SignalBridge() {
    if (!Installed()) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &previous_[i], nullptr);
    pipeWriteFd.store(-1);
    if (notifier_) notifier_->setEnabled(false);  // before its descriptor goes
    close(readFd_);
    close(writeFd_);
}

void SignalBridge::Listen() {
    if (!Installed() || notifier_) return;
    notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
}

void SignalBridge::Drain() {
    unsigned char bytes[16];
    int last = 0;
    for (ssize_t got; (got = read(readFd_, bytes, sizeof bytes)) > 0;)
        last = bytes[got - 1];
    // Several signals in a row ask for the same thing: one stop.
    if (last != 0) emit stopRequested(last);
}

}  // namespace kavrin
