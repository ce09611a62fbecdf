#pragma once

#include <chrono>
#include <thread>

namespace kavrin::test {

// Polls condition until it holds or the limit has passed; whether it held. For tests without
// an event loop (window tests wait with QTest::qWaitFor, which keeps the loop running).
template <typename Condition>
bool WaitUntil(Condition&& condition, std::chrono::milliseconds limit = std::chrono::seconds(120),
               std::chrono::milliseconds interval = std::chrono::milliseconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

}  // namespace kavrin::test
