#pragma once

#include "common/UniqueFd.h"

namespace kavrin {

// SIGINT, SIGTERM, SIGHUP and SIGQUIT as readable events instead of asynchronous handlers.
// Construct it on the main thread before any other thread starts: the signals are blocked in this
// thread and in every thread started later, so only the descriptor ever sees them. They stay
// blocked after destruction, because a stop signal arriving while the program ends must not kill it
// before the CSV file is complete. A signal the program was started with ignored stays ignored.
class StopSignals {
public:
    StopSignals();  // throws std::system_error when the descriptor cannot be made

    int Fd() const { return fd_.Get(); }
    // Reads the pending signals; true when at least one arrived.
    bool Consume();

private:
    UniqueFd fd_;
};

}  // namespace kavrin
