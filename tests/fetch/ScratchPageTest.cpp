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

// Pages written over one another in place: after each, the read-back gives exactly that page,
// never the end of a longer one before it. The file starts with the page and runs on past it
// by at most kSlackBytes, and holds nothing when there is no page.
TEST(ScratchPage, ReadsBackExactlyTheLastPage) {
    const ScratchDir dir;
    const std::string path = dir.FilePath("tmp.dat");
    ScratchPage page(path);
    EXPECT_FALSE(page.Present());
    EXPECT_FALSE(std::filesystem::exists(path));  // made by the first page only

    constexpr auto kSlack = static_cast<std::size_t>(ScratchPage::kSlackBytes);
    const std::optional<std::string> pages[] = {
        std::string(5000, 'a'), std::string("short\r\n"),
        std::string(),          std::nullopt,
        std::string(7000, 'b'), std::nullopt,
        std::string("x"),       std::string(kSlack + 3000, 'c'),
        std::string(2000, 'd'),  // more than kSlackBytes shorter: the file is cut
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
        const auto label = std::to_string(bytes.size()) + " bytes";
        EXPECT_EQ(page.Present(), expected.has_value()) << label;
        EXPECT_EQ(page.Bytes(), bytes) << label;
        const std::string file = ReadBytes(path);
        EXPECT_TRUE(file.starts_with(bytes)) << label;
        EXPECT_LE(file.size(), bytes.empty() ? 0 : bytes.size() + kSlack) << label;
    }
    EXPECT_EQ(ReadBytes(path), std::string(2000, 'd'));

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
