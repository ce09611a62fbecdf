/*
 * Checks ParseRetryAfter against a fixed clock. Whole seconds may have blanks around them, and all
 * three HTTP date forms are measured from now. A date already passed gives zero, and a huge count
 * is held to one year. Signs, fractions, units, hex, unknown words and partial dates give no
 * value.
 */
#include "common/fetch/RetryAfter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kavrin {
namespace {

using std::chrono::seconds;

// An unreadable value must count as none, not as "try again at once".
TEST(ParseRetryAfter, ReadsSecondsAndHttpDatesAndNothingElse) {
    // Sun, 06 Nov 1994 08:49:37 GMT
    const auto now = std::chrono::system_clock::from_time_t(784111777);
    // Each case pairs a header value with the wait expected from now, or nullopt where the value
    // must be rejected.
    const struct {
        const char* value;
        std::optional<seconds> expected;
    } cases[] = {
        {"120", seconds(120)},
        {" 30\t", seconds(30)},
        {"0", seconds(0)},
        {"99999999999999999999999", seconds(365 * 24 * 60 * 60)},
        {"Sun, 06 Nov 1994 08:50:37 GMT", seconds(60)},
        {"Sunday, 06-Nov-94 08:51:37 GMT", seconds(120)},
        {"Sun Nov  6 08:49:47 1994", seconds(10)},
        {"Sat, 05 Nov 1994 08:49:37 GMT", seconds(0)},  // passed already
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"soon", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"1.5", std::nullopt},
        {"5 s", std::nullopt},
        {"0x10", std::nullopt},
        {"Sun, garbage", std::nullopt},
        {"Someday", std::nullopt},
    };
    for (const auto& c : cases) {
        // The quoted input is streamed after the check, so a failure also shows blank or empty
        // values plainly.
        EXPECT_EQ(ParseRetryAfter(c.value, now), c.expected) << '"' << c.value << '"';
    }
}

}  // namespace
}  // namespace kavrin
