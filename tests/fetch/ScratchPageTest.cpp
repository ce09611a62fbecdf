#include "common/fetch/ScratchPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/fetch/ScratchDir.h"
#include "tests/support/FileBytes.h"

namespace kavrin {
namespace {

using test::ReadBytes;

// Pages written over one another in place: after each, the read-back and the file hold exactly
// that page, never the tail of a longer one before it, and nothing when there is no page.
TEST(ScratchPage, TheFileHoldsExactlyTheLastPage) {
    const ScratchDir dir;
    const std::string path = dir.FilePath("tmp.dat");
    ScratchPage page(path);
    EXPECT_FALSE(page.Present());
    EXPECT_FALSE(std::filesystem::exists(path));  // made by the first page only

    const std::optional<std::string> pages[] = {
        std::string(5000, 'a'), std::string("short\r\n"), std::string(),
        std::nullopt,           std::string(7000, 'b'),   std::nullopt,
        std::string("x"),
    };
    for (const auto& expected : pages) {
        page.Clear();
        EXPECT_FALSE(page.Present());
        EXPECT_EQ(page.Bytes(), "");  // the earlier page is never read as this one
        if (expected) {
            ASSERT_TRUE(page.Create());
            // In two writes, as the network hands a body over in pieces.
            ASSERT_TRUE(page.Append(expected->substr(0, expected->size() / 2)));
            ASSERT_TRUE(page.Append(expected->substr(expected->size() / 2)));
        }
        ASSERT_TRUE(page.Finish());
        const std::string bytes = expected.value_or("");
        EXPECT_EQ(page.Present(), expected.has_value());
        EXPECT_EQ(page.Bytes(), bytes);
        EXPECT_EQ(ReadBytes(path), bytes);
    }

    page.Remove();
    EXPECT_FALSE(page.Present());
    EXPECT_FALSE(std::filesystem::exists(path));
    page.Clear();
    ASSERT_TRUE(page.Append("again"));
    ASSERT_TRUE(page.Finish());
    EXPECT_EQ(ReadBytes(path), "again");
}

TEST(ScratchPage, DiscardedPageIsNoPage) {
    const ScratchDir dir;
    ScratchPage page(dir.FilePath("tmp.dat"));
    page.Clear();
    ASSERT_TRUE(page.Append("the body of a redirect"));
    page.Discard();
    ASSERT_TRUE(page.Finish());
    EXPECT_FALSE(page.Present());
    EXPECT_EQ(ReadBytes(dir.FilePath("tmp.dat")), "");
}

}  // namespace
}  // namespace kavrin
