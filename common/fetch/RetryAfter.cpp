/*
 * Reads a Retry-After value either as a count of seconds or, when it opens with a weekday, as an
 * HTTP date parsed by curl_getdate, and turns both into seconds from now, capped at one year.
 */
#include "common/fetch/RetryAfter.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "common/text/StringOps.h"

namespace kavrin {

namespace {

constexpr std::int64_t kLongestSeconds = 365LL * 24 * 60 * 60;

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Every form of HTTP date opens with the day of the week.
bool OpensWithWeekday(std::string_view text) {
    static constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu",
                                                              "Fri", "Sat", "Sun"};
    return std::any_of(kDays.begin(), kDays.end(), [&](std::string_view day) {
        return EqualsIgnoringAsciiCase(text.substr(0, day.size()), day);
    });
}

}  // namespace

std::optional<std::chrono::seconds> ParseRetryAfter(std::string_view value,
                                                    std::chrono::system_clock::time_point now) {
    value = TrimBlanks(value);
    if (AllDigits(value)) {
        std::int64_t seconds = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), seconds);
        // On overflow from_chars leaves seconds untouched, so it is set to the cap:
        // "99999999999999999999" gives one year.
        if (error == std::errc::result_out_of_range) seconds = kLongestSeconds;
        return std::chrono::seconds(std::min(seconds, kLongestSeconds));
    }
    // Text such as "-5" or "1.5" lands here, since it is neither all digits nor opens with a
    // weekday.
    if (!OpensWithWeekday(value)) return std::nullopt;
    const std::string date(value);
    const time_t when = curl_getdate(date.c_str(), nullptr);
    if (when == -1) return std::nullopt;
    const std::int64_t left = static_cast<std::int64_t>(when) -
                              static_cast<std::int64_t>(std::chrono::system_clock::to_time_t(now));
    // A date 30 seconds past gives left -30, clamped to 0; one 10 seconds ahead gives 10.
    return std::chrono::seconds(std::clamp<std::int64_t>(left, 0, kLongestSeconds));
}

}  // namespace kavrin
