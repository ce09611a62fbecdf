#include "common/fetch/RequestUrl.h"

#include <gtest/gtest.h>

namespace kavrin {
namespace {

struct UrlCase {
    std::string in;
    std::string sent;
};

TEST(EncodeRequestUrl, EncodesOnlyUnsafeBytesAndDropsTheFragment) {
    const UrlCase cases[] = {
        {"https://www.kavrin.example/wedding/clientList/?&tdfkn=13&st=001",
         "https://www.kavrin.example/wedding/clientList/?&tdfkn=13&st=001"},
        {"http://h/a b", "http://h/a%20b"},
        {"http://h/\t\r\n\x7F", "http://h/%09%0D%0A%7F"},
        // Shift_JIS bytes of 東京 go out byte for byte, upper-case hex.
        {"http://h/\x93\x8C\x8B\x9E/", "http://h/%93%8C%8B%9E/"},
        {"http://h/\xFF", "http://h/%FF"},
        // A "%" already in the URL is left as it is; "!" (0x21) and "~" (0x7E) are not encoded.
        {"http://h/a%20b!~", "http://h/a%20b!~"},
        {"http://h/page/#section", "http://h/page/"},
        {"http://h/p?q=1#a#b", "http://h/p?q=1"},
        {"#only", ""},
        {"", ""},
    };
    for (const auto& [in, sent] : cases) {
        EXPECT_EQ(EncodeRequestUrl(in), sent) << in;
    }
}

TEST(EncodeRequestUrl, EncodesTheNulByte) {
    EXPECT_EQ(EncodeRequestUrl(std::string("http://h/a\0b", 12)), "http://h/a%00b");
}

}  // namespace
}  // namespace kavrin
