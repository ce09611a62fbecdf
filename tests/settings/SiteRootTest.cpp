/*
 * Checks which texts are taken as the site's root address. ValidSiteRoot accepts an http or https
 * scheme in any case, a host, an optional port from 1 to 65535 and at most one closing slash. It
 * trims blanks and drops the slash. CheckSiteRoot gives the same verdict with a fault reason and
 * an empty address on refusal. Every accepted root keeps the crawl's own page URLs on the site by
 * IsOnSite.
 */
#include "common/settings/SiteRoot.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/fetch/SiteUrl.h"

namespace kavrin {
namespace {

struct RootCase {
    std::string text;
    // The normalised root, or nullopt when the text is refused.
    std::optional<std::string> valid;
};

TEST(ValidSiteRoot, TakesSchemeHostAndPortWithAtMostOneClosingSlash) {
    // A closing slash is dropped, surrounding blanks are trimmed, scheme case is kept as typed,
    // bracketed IPv6 hosts are taken, and 65535 is the highest port accepted.
    const RootCase cases[] = {
        {"http://h", "http://h"},
        {"https://h/", "https://h"},
        {"http://h:8080", "http://h:8080"},
        {"http://127.0.0.1:18080/", "http://127.0.0.1:18080"},
        {" HTTPS://www.kavrin.example ", "HTTPS://www.kavrin.example"},
        {"http://[::1]:8080/", "http://[::1]:8080"},
        {"http://h:65535", "http://h:65535"},
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(ValidSiteRoot(text), valid) << text;
    }
}

TEST(ValidSiteRoot, RefusesAnythingThatCouldMoveRequestsElsewhere) {
    // User info, any path, query, fragment or double slash, an empty, zero, too large, non-numeric
    // or repeated port, a missing host, blanks, a backslash, a broken bracket and bytes outside
    // ASCII are each refused.
    for (const char* text : {"",
                             "   ",
                             "h",
                             "ftp://h",
                             "file:///etc",
                             "http://",
                             "http:///",
                             "http:/h",
                             "http://u@h",
                             "http://u:p@h",
                             "http://h/path",
                             "http://h/path/",
                             "http://h?x",
                             "http://h/?x",
                             "http://h#f",
                             "http://h//",
                             "http://h:",
                             "http://:80",
                             "http://h:0",
                             "http://h:65536",
                             "http://h:8o",
                             "http://h:80:81",
                             "http://a b",
                             "http://h\tx",
                             "http://h\\x",
                             "http://[::1",
                             "http://[::1]x",
                             "http://h\x93\x8C"}) {
        EXPECT_EQ(ValidSiteRoot(text), std::nullopt) << text;
    }
}

// Hosts the URL parser of the fetcher refuses: under them every request would be refused
// as off the site.
TEST(ValidSiteRoot, RefusesHostsNoRequestCanReach) {
    // Punctuation in a host name is refused, and so is a bracketed host that is not a well-formed
    // IPv6 literal: non-hex digits, a stray character, a port inside the brackets, nine groups or
    // a dotted IPv4 form.
    for (const char* text : {"http://a{b}",
                             "http://a\"b",
                             "http://a<b",
                             "http://a^b",
                             "http://a`b",
                             "http://a'b",
                             "http://a;b",
                             "http://a=b",
                             "http://a&b",
                             "http://a$b",
                             "http://a,b",
                             "http://a*b",
                             "http://a+b",
                             "http://a(b",
                             "http://a!b",
                             "http://[zz]",
                             "http://[::1;]",
                             "http://[:443]:65535",
                             "http://[1:2:3:4:5:6:7:8:9]",
                             "http://[1.2.3.4]"}) {
        EXPECT_EQ(ValidSiteRoot(text), std::nullopt) << text;
    }
}

TEST(ValidSiteRoot, KeepsTheCrawlsOwnPagesOnTheSite) {
    // Underscore, hyphen, tilde, an IPv4-mapped IPv6 host, a closing dot and upper-case text are
    // all kept.
    for (const char* text : {"http://a_b", "https://x-y.z~w:443", "http://[::ffff:127.0.0.1]:80",
                             "http://h.", "HTTP://H:8080/"}) {
        const auto root = ValidSiteRoot(text);
        ASSERT_TRUE(root.has_value()) << text;
        // The root plus a page path must count as on the site, or a root the check accepts would
        // leave every request refused.
        EXPECT_TRUE(IsOnSite(*root, *root + "/wedding/kv13a000/access/")) << text;
    }
}

// The reason for each refusal, which the front ends word for the user: the first fault in the
// order of the enumeration.
TEST(CheckSiteRoot, SaysWhyATextIsNoSiteAddress) {
    const struct {
        const char* text;
        SiteRootFault fault;
    } cases[] = {
        {"", SiteRootFault::Empty},
        {" \t ", SiteRootFault::Empty},
        {"h", SiteRootFault::NoScheme},
        {"ftp://h", SiteRootFault::NoScheme},
        {"file:///etc", SiteRootFault::NoScheme},
        {"http:/h", SiteRootFault::NoScheme},
        {"http://u@h", SiteRootFault::UserInfo},
        {"http://u:p@h:80/x", SiteRootFault::UserInfo},
        {"http://h/path", SiteRootFault::Path},
        {"http://h/path/", SiteRootFault::Path},
        {"http://h//", SiteRootFault::Path},
        {"http://h/p?x", SiteRootFault::Path},
        {"http://h?x", SiteRootFault::QueryOrFragment},
        {"http://h/?x", SiteRootFault::QueryOrFragment},
        {"http://h#f", SiteRootFault::QueryOrFragment},
        {"http://h:", SiteRootFault::BadPort},
        {"http://h:0", SiteRootFault::BadPort},
        {"http://h:65536", SiteRootFault::BadPort},
        {"http://h:8o", SiteRootFault::BadPort},
        {"http://h:80:81", SiteRootFault::BadPort},
        {"http://[::1]:99999", SiteRootFault::BadPort},
        {"http://", SiteRootFault::BadHost},
        {"http:///", SiteRootFault::BadHost},
        {"http://:80", SiteRootFault::BadHost},
        {"http://a b", SiteRootFault::BadHost},
        {"http://h\\x", SiteRootFault::BadHost},
        {"http://[::1", SiteRootFault::BadHost},
        {"http://[zz]", SiteRootFault::BadHost},
        {"http://a!b", SiteRootFault::BadHost},
        {"http://h\x93\x8C", SiteRootFault::BadHost},
    };
    for (const auto& c : cases) {
        const auto checked = CheckSiteRoot(c.text);
        EXPECT_EQ(checked.fault, c.fault) << c.text;
        // A refused text never carries a partial address.
        EXPECT_EQ(checked.address, "") << c.text;
    }
    const auto valid = CheckSiteRoot(" https://h:8443/ ");
    EXPECT_TRUE(valid.Valid());
    // Blanks and the closing slash are removed while the port stays.
    EXPECT_EQ(valid.address, "https://h:8443");
}

}  // namespace
}  // namespace kavrin
