#include "common/text/ReadableText.h"

#include <gtest/gtest.h>

namespace kavrin {
namespace {

TEST(ReadableText, ShowsAValueAsItsUserWroteItWhateverItsEncoding) {
    const struct {
        const char* bytes;
        const char* shown;
    } cases[] = {
        {"http://h/", "http://h/"},
        {"東京都", "東京都"},                    // UTF-8 as it is
        {"\x93\x8C\x8B\x9E\x93\x73", "東京都"},  // Shift_JIS converted
        {"\x93\x8C\x8B", "東?"},                 // a lead byte without its trail
        {"a\x1B[31mb\x7F", "a?[31mb?"},          // controls cannot reach a terminal
        {"\xC2\x9B"
         "1m",
         "?1m"},  // nor a C1 control in UTF-8
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadableText(c.bytes), c.shown) << c.shown;
    }
}

}  // namespace
}  // namespace kavrin
