#include "cli/StopSignals.h"

#include <pthread.h>
#include <sys/signalfd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

#include "common/text/SystemErrorText.h"

namespace kavrin {

namespace {

sigset_t StopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    // A closed terminal (SIGHUP) and Ctrl+\ (SIGQUIT) stop a run as gently as Ctrl+C does.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        // Started under nohup, or in the background by a shell: the starter wants it ignored,
        // and a blocked signal would reach the descriptor even so.
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaddset(&set, signal);
    }
    return set;
}

}  // namespace

StopSignals::StopSignals() {
    const auto set = StopSignalSet();
    if (const int error = pthread_sigmask(SIG_BLOCK, &set, nullptr); error != 0) {
        throw SystemError(error, "blocking stop signals");
    }
    fd_ = UniqueFd(signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC));
    if (!fd_.Valid()) {
        throw SystemError(errno, "signalfd");
    }
}

bool StopSignals::Consume() {
    bool any = false;
    signalfd_siginfo info{};
    while (read(fd_.Get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info))
        any = true;
    return any;
}

}  // namespace kavrin
