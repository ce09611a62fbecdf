#include "common/fetch/SiteUrl.h"

#include <gtest/gtest.h>

#include <string>

namespace kavrin {
namespace {

struct SiteCase {
    std::string url;
    bool onSite;
};

// Access-link values are put right behind SiteRoot; these are what such values turn into.
TEST(IsOnSite, KeepsOnlyTheSiteRootsSchemeHostAndPort) {
    const std::string root = "http://127.0.0.1:18080";
    const SiteCase cases[] = {
        {root + "/wedding/kv13a000/access/", true},
        {root + "/wedding/kv13a000/?x=1#y", true},
        {"HTTP://127.0.0.1:18080/wedding/", true},
        {root + "/a b/\x93\x8C/", true},  // sent percent-encoded
        {root, true},
        {root + "@127.0.0.1:18082/x/", false},  // user info, another port
        {root + ".other.example/x", false},     // no port number any more
        {root + ":8443/x", false},
        {root + "//other.example/x", false},  // a browser reads another host
        {root + "http://127.0.0.1:18082/x", false},
        {"http://127.0.0.1:18082/wedding/", false},
        {"https://127.0.0.1:18080/wedding/", false},
        {"http://localhost:18080/wedding/", false},
        {"http://u:p@127.0.0.1:18080/x", false},
        {"http://127.0.0.1:18080;auth=x/y", false},
        {"ftp://127.0.0.1:18080/x", false},
        {"/wedding/x/", false},
        {"", false},
    };
    for (const auto& [url, onSite] : cases) {
        EXPECT_EQ(IsOnSite(root, url), onSite) << url;
    }
}

TEST(IsOnSite, DefaultPortsAndHostLetterCaseCompareEqual) {
    const SiteCase cases[] = {
        {"http://Site.Example:80/x", true},
        {"https://site.example:443/x", false},
        {"http://site.example:8080/x", false},
    };
    for (const auto& [url, onSite] : cases) {
        EXPECT_EQ(IsOnSite("http://site.example", url), onSite) << url;
    }
    EXPECT_TRUE(IsOnSite("https://site.example:443", "https://SITE.example/x"));
    EXPECT_TRUE(IsOnSite("https://site.example/", "https://site.example/x"));
    EXPECT_FALSE(IsOnSite("https://site.example", "https://site.example.evil/x"));
}

TEST(IsOnSite, ChecksTheUrlAsItIsSentNotAsItIsWritten) {
    // A blank would end the host for a lenient parser; sent as %20 it stays in the path.
    EXPECT_TRUE(IsOnSite("http://h", "http://h/a b@other/"));
    // Without its fragment, "#@other" cannot make "h" a user name.
    EXPECT_TRUE(IsOnSite("http://h", "http://h#@other/"));
    // Shift_JIS bytes in the host part are percent-encoded and no host libcurl accepts.
    EXPECT_FALSE(IsOnSite("http://h", "http://h\x93\x8C/"));
}

}  // namespace
}  // namespace kavrin
