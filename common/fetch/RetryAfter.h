#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace kavrin {

// A Retry-After header's value in seconds from now: a whole number of seconds, or an HTTP
// date (seconds until then, 0 when it has passed). Anything else (empty, negative, a
// fraction, a date curl cannot read, garbage) is no value at all, so that the caller falls
// back to its own back-off instead of retrying at once. Seconds beyond what the clock can
// hold are cut to a year.
std::optional<std::chrono::seconds> ParseRetryAfter(std::string_view value,
                                                    std::chrono::system_clock::time_point now);

}  // namespace kavrin
