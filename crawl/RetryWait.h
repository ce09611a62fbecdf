#pragma once

#include <chrono>
#include <optional>

namespace kavrin {

// The longest wait before another try of a page, whatever the server asks for.
inline constexpr std::chrono::seconds kMaxRetryWait{600};

// The wait before further try `retry` (1, 2, ...) of a page: the server's Retry-After when
// it gave one, else 2^retry seconds; never shorter than the run's pause, never longer than
// kMaxRetryWait. unit is the length of one such second (tests shorten it).
std::chrono::milliseconds RetryWait(int retry, std::chrono::milliseconds pause,
                                    std::optional<std::chrono::seconds> retryAfter,
                                    std::chrono::milliseconds unit = std::chrono::seconds(1));

}  // namespace kavrin
