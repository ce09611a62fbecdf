#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

#include "common/text/PageLines.h"

namespace kavrin {
namespace {

std::vector<std::string> Copied(const PageLines& lines) {
    return {lines.begin(), lines.end()};
}

std::vector<std::string> Indexed(const PageLines& lines) {
    std::vector<std::string> all;
    for (std::size_t i = 0; i < lines.size(); ++i)
        all.emplace_back(lines[i]);
    return all;
}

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
    for (const auto& c : cases) {
        const PageLines lines = SplitPageLines(c.bytes);
        EXPECT_EQ(lines.size(), c.expected.size()) << testing::PrintToString(c.bytes);
        EXPECT_EQ(Copied(lines), c.expected) << testing::PrintToString(c.bytes);
        EXPECT_EQ(Indexed(lines), c.expected) << testing::PrintToString(c.bytes);
    }
}

// Lines are looked for several bytes at a time: a line end at any place of a long line is
// found, and bytes one bit away from CR or LF (or with the high bit set, as in UTF-8) are none.
TEST(SplitPageLines, FindsALineEndAtAnyPlaceAmongLookalikeBytes) {
    const std::string lookalikes = "\x0B\x0C\x0E\x08\x8A\x8D\x2A\x4D\x09\x0F\x03\x05";
    for (const char* lineEnd : {"\n", "\r", "\r\n"}) {
        for (std::size_t at = 0; at < 40; ++at) {
            std::string first;
            for (std::size_t i = 0; i < at; ++i)
                first += lookalikes[i % lookalikes.size()];
            const std::string second(at % 11 + 17, '\x8A');
            const PageLines lines = SplitPageLines(first + lineEnd + second);
            const std::vector<std::string> expected{first, second};
            EXPECT_EQ(Indexed(lines), expected) << testing::PrintToString(lineEnd) << at;
            EXPECT_EQ(Copied(lines), expected) << testing::PrintToString(lineEnd) << at;
        }
    }
}

// Pages of line ends only, long enough to span many index blocks; a CR LF pair must stay
// one line end also where it straddles a block boundary.
TEST(SplitPageLines, CountsPagesOfOnlyLineEnds) {
    struct Case {
        std::string lineEnd;
        std::string last;
    };
    const Case cases[] = {{"\n", ""}, {"\r", ""}, {"\r\n", ""}, {"\r\n", "z"}, {"\r\r\n", ""}};
    for (const auto& c : cases) {
        for (const std::size_t count : {1u, 15u, 16u, 17u, 33u, 1000u}) {
            std::string bytes;
            for (std::size_t i = 0; i < count; ++i)
                bytes += c.lineEnd;
            bytes += c.last;
            const std::size_t perEnd = c.lineEnd == "\r\r\n" ? 2 : 1;
            std::vector<std::string> expected(count * perEnd);
            if (!c.last.empty()) expected.push_back(c.last);
            const PageLines lines = SplitPageLines(bytes);
            EXPECT_EQ(Indexed(lines), expected) << testing::PrintToString(c.lineEnd) << count;
            EXPECT_EQ(Copied(lines), expected) << testing::PrintToString(c.lineEnd) << count;
        }
    }
}

// Lines of varied length and line end over many index blocks, asked for in order, backwards
// and at random: each must be the line as written.
TEST(SplitPageLines, FindsAnyLineInAnyOrder) {
    const char* const lineEnds[] = {"\r\n", "\n", "\r"};
    std::vector<std::string> expected;
    std::string bytes;
    for (std::size_t i = 0; i < 500; ++i) {
        expected.push_back(i % 7 == 0 ? std::string() : "line " + std::to_string(i));
        bytes += expected.back() + lineEnds[i % 3];
    }
    const PageLines lines = SplitPageLines(bytes);
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_EQ(Indexed(lines), expected);
    for (std::size_t i = lines.size(); i-- > 0;)
        ASSERT_EQ(lines[i], expected[i]) << i;
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, lines.size() - 1);
    for (int n = 0; n < 2000; ++n) {
        const std::size_t i = pick(random);
        ASSERT_EQ(lines[i], expected[i]) << i;
        if (i + 1 < lines.size()) {
            ASSERT_EQ(lines[i + 1], expected[i + 1]) << i + 1;
        }
    }
}

// The index stays small however short the lines are.
TEST(SplitPageLines, KeepsTheIndexSmallForEmptyLines) {
    const std::string bytes(1 << 20, '\n');
    const PageLines lines = SplitPageLines(bytes);
    EXPECT_EQ(lines.size(), bytes.size());
    EXPECT_LE(lines.FootprintBytes(), bytes.size() + bytes.size() / 2);
}

TEST(SplitPageLines, GivesNoLinesForAPageAboveTheLimit) {
    EXPECT_TRUE(SplitPageLines(std::string(kMaxPageBytes + 1, 'a')).empty());
    EXPECT_EQ(SplitPageLines(std::string(kMaxPageBytes, 'a')).size(), 1u);
}

TEST(LoadPageLines, GivesNoLinesForAMissingOrEmptyFile) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kavrin-lines-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(LoadPageLines(dir / "missing.dat").empty());
    EXPECT_TRUE(LoadPageLines(dir).empty());
    std::ofstream(dir / "empty.dat").close();
    EXPECT_TRUE(LoadPageLines(dir / "empty.dat").empty());
    std::ofstream(dir / "page.dat", std::ios::binary) << "<p>\r\n\xE6\x9D\xB1\rz";
    EXPECT_EQ(Copied(LoadPageLines(dir / "page.dat")),
              (std::vector<std::string>{"<p>", "\xE6\x9D\xB1", "z"}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kavrin
