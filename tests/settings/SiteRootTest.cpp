#include "common/settings/SiteRoot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/fetch/SiteUrl.h"
#include "common/settings/IniFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace kavrin {
namespace {

using ::testing::HasSubstr;

struct RootCase {
    std::string text;
    std::optional<std::string> valid;
};

TEST(ValidSiteRoot, TakesSchemeHostAndPortWithAtMostOneClosingSlash) {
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
    for (const char* text : {"http://a_b", "https://x-y.z~w:443", "http://[::ffff:127.0.0.1]:80",
                             "http://h.", "HTTP://H:8080/"}) {
        const auto root = ValidSiteRoot(text);
        ASSERT_TRUE(root.has_value()) << text;
        EXPECT_TRUE(IsOnSite(*root, *root + "/wedding/kv13a000/access/")) << text;
    }
}

TEST(ReadCheckedSiteRoot, GivesTheValueOrAnErrorNamingItAndTheFile) {
    const test::TempFolder folder;
    const IniFile settings(folder / "kavrin.ini");

    auto checked = ReadCheckedSiteRoot(settings);  // no file: the placeholder
    EXPECT_EQ(checked.value, kDefaultSiteRoot);
    EXPECT_EQ(checked.error, "");

    test::WriteBytes(settings.Path(), "[Config]\r\nSiteRoot= http://127.0.0.1:9/ \r\n");
    checked = ReadCheckedSiteRoot(settings);
    EXPECT_EQ(checked.value, "http://127.0.0.1:9");
    EXPECT_EQ(checked.error, "");

    test::WriteBytes(settings.Path(), "[Config]\r\nSiteRoot=http://u@h/x\r\n");
    checked = ReadCheckedSiteRoot(settings);
    EXPECT_EQ(checked.value, "");
    EXPECT_THAT(checked.error, HasSubstr("\"http://u@h/x\""));
    EXPECT_THAT(checked.error, HasSubstr(settings.Path().string()));
}

}  // namespace
}  // namespace kavrin
