#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "common/text/PageLines.h"

namespace kavrin {
namespace {

TEST(SplitPageLines, EndsLinesAtCrLfLoneLfAndLoneCr) {
    struct Case {
        std::string bytes;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"x\r", {"x"}},
        {std::string("n\0ul\n", 5), {std::string("n\0ul", 4)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitPageLines(c.bytes), c.expected) << testing::PrintToString(c.bytes);
}

TEST(LoadPageLines, GivesNoLinesForAMissingOrEmptyFile) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kavrin-lines-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(LoadPageLines(dir / "missing.dat").empty());
    std::ofstream(dir / "empty.dat").close();
    EXPECT_TRUE(LoadPageLines(dir / "empty.dat").empty());
    std::ofstream(dir / "page.dat", std::ios::binary) << "<p>\r\n\xE6\x9D\xB1\rz";
    EXPECT_EQ(LoadPageLines(dir / "page.dat"),
              (std::vector<std::string>{"<p>", "\xE6\x9D\xB1", "z"}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kavrin
