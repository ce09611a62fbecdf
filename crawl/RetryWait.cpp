/*
 * Works out the wait before a retry: Retry-After or 2^retry seconds, clamped to 0..600, in units,
 * at least the pause.
 */
#include "crawl/RetryWait.h"

#include <algorithm>
#include <cstdint>

namespace kavrin {

std::chrono::milliseconds RetryWait(int retry, std::chrono::milliseconds pause,
                                    std::optional<std::chrono::seconds> retryAfter,
                                    std::chrono::milliseconds unit) {
    const std::int64_t cap = kMaxRetryWait.count();
    // Shifts beyond the cap would only overflow.
    const std::int64_t backoff = retry >= 10 ? cap : std::int64_t{1} << std::max(retry, 0);
    const std::int64_t seconds = std::clamp<std::int64_t>(
        retryAfter ? static_cast<std::int64_t>(retryAfter->count()) : backoff, 0, cap);
    // Retry 3 without Retry-After, pause 2 s, unit 1 s: backoff 8, so max(2000 ms, 8000 ms) is 8
    // s.
    return std::max(pause, unit * seconds);
}

}  // namespace kavrin
