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

// A redirect may stay on the page's scheme, host and port, or move a plain http site up to
// https on the same host and https's own port; nothing else.
TEST(ClassifyRedirect, FollowsOnlyRedirectsThatStayOnTheSite) {
    const std::string http = "http://127.0.0.1:18080/wedding/a/";
    const std::string https = "https://venues.example.jp/wedding/a/";
    const struct {
        std::string from;
        std::string to;
        RedirectTarget expected;
    } cases[] = {
        {http, "http://127.0.0.1:18080/wedding/a/?page=1", RedirectTarget::OnSite},
        {http, "HTTP://127.0.0.1:18080/wedding/b/", RedirectTarget::OnSite},
        {http, "https://127.0.0.1/wedding/a/", RedirectTarget::OnSite},
        {http, "https://127.0.0.1:443/wedding/a/", RedirectTarget::OnSite},
        {http, "http://127.0.0.1:18081/wedding/a/", RedirectTarget::OffSite},
        {http, "http://127.0.0.2:18080/wedding/a/", RedirectTarget::OffSite},
        {http, "http://[::1]:18080/wedding/a/", RedirectTarget::OffSite},
        {http, "http://localhost:18080/wedding/a/", RedirectTarget::OffSite},
        {http, "https://127.0.0.1:18080/wedding/a/", RedirectTarget::OffSite},
        {http, "https://127.0.0.2/wedding/a/", RedirectTarget::OffSite},
        {http, "http://127.0.0.1:18080//127.0.0.2/x", RedirectTarget::OffSite},
        {http, "http://user:pw@127.0.0.1:18080/wedding/a/", RedirectTarget::Refused},
        {http, "http://user:pw@127.0.0.2:18080/wedding/a/", RedirectTarget::Refused},
        {http, "ftp://127.0.0.1:18080/x", RedirectTarget::Refused},
        {http, "file:///etc/hostname", RedirectTarget::Refused},
        {http, "not a url", RedirectTarget::Refused},
        {https, "https://venues.example.jp:443/wedding/b/", RedirectTarget::OnSite},
        {https, "https://VENUES.example.jp/wedding/b/", RedirectTarget::OnSite},
        {https, "http://venues.example.jp/wedding/a/", RedirectTarget::Refused},
        {https, "https://venues.example.com/wedding/a/", RedirectTarget::OffSite},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyRedirect(c.from, c.to), c.expected) << c.from << " -> " << c.to;
    }
}

TEST(HostForMessage, NamesTheHostAndAPortThatIsNotTheSchemesOwn) {
    const struct {
        const char* url;
        const char* shown;
    } cases[] = {
        {"http://127.0.0.2:18080/x", "127.0.0.2:18080"},
        {"http://[::1]:9/", "[::1]:9"},
        {"https://venues.example.jp/x", "venues.example.jp"},
        {"https://venues.example.jp:443/x", "venues.example.jp"},
        {"http://user:pw@evil.example/x", "evil.example"},
        {"not a url", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HostForMessage(c.url), c.shown) << c.url;
    }
    const std::string longHost = "http://" + std::string(300, 'a') + ".example/";
    EXPECT_EQ(HostForMessage(longHost).size(), 255u);
}

}  // namespace
}  // namespace kavrin
