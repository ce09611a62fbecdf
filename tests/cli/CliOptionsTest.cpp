#include "cli/CliOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kavrin {
namespace {

using ::testing::HasSubstr;

template <std::size_t N>
std::vector<std::size_t> Ticked(const std::array<bool, N>& selection) {
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < N; ++i) {
        if (selection[i]) indexes.push_back(i);
    }
    return indexes;
}

std::vector<std::size_t> AllOf(std::size_t count) {
    std::vector<std::size_t> indexes(count);
    for (std::size_t i = 0; i < count; ++i)
        indexes[i] = i;
    return indexes;
}

struct ListCase {
    const char* name;
    std::string list;
    std::vector<std::size_t> ticked;  // when error is empty
    std::string error;                // a part of the message
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class AreaList : public ::testing::TestWithParam<ListCase> {};

TEST_P(AreaList, TicksListedPrefecturesOrNamesTheBadItem) {
    const auto parsed = ParseAreaList(GetParam().list);
    if (GetParam().error.empty()) {
        ASSERT_TRUE(std::holds_alternative<AreaSelection>(parsed))
            << std::get<UsageError>(parsed).message;
        EXPECT_EQ(Ticked(std::get<AreaSelection>(parsed)), GetParam().ticked);
    } else {
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
        EXPECT_THAT(std::get<UsageError>(parsed).message, HasSubstr(GetParam().error));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AreaList,
    ::testing::Values(
        ListCase{"Code", "13", {12}, ""},
        ListCase{"CodesInAnyOrderComeOutInListOrder", "47,013,1", {0, 12, 46}, ""},
        ListCase{"Names", "大阪府,東京都", {12, 26}, ""},
        ListCase{"NamesAndCodesWithBlanks", " 北海道 , 47 ", {0, 46}, ""},
        ListCase{"Repeated", "13,東京都,0013", {12}, ""}, ListCase{"All", "all", AllOf(47), ""},
        ListCase{"AllIgnoresCase", "ALL", AllOf(47), ""}, ListCase{"EmptyTicksNothing", "", {}, ""},
        ListCase{"Zero", "0", {}, "number 0"}, ListCase{"PastTheEnd", "48", {}, "number 48"},
        ListCase{"HugeNumber", "99999999999999999999999", {}, "number 99999999999999999999999"},
        ListCase{"Negative", "-1", {}, "\"-1\""},
        ListCase{"NameWithoutSuffix", "13,東京", {}, "unknown prefecture \"東京\""},
        ListCase{"CategoryNameIsNoPrefecture", "教会式", {}, "\"教会式\""},
        ListCase{"EmptyItem", "1,,2", {}, "empty item"},
        ListCase{"TrailingComma", "13,", {}, "empty item"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CategoryList, TakesPositionsNamesAndAll) {
    const auto byName = ParseCategoryList("ガーデンウエディング,教会式,5");
    ASSERT_TRUE(std::holds_alternative<CategorySelection>(byName));
    EXPECT_EQ(Ticked(std::get<CategorySelection>(byName)), (std::vector<std::size_t>{0, 4, 15}));
    EXPECT_EQ(Ticked(std::get<CategorySelection>(ParseCategoryList("all"))), AllOf(16));

    const auto tooHigh = ParseCategoryList("17");
    ASSERT_TRUE(std::holds_alternative<UsageError>(tooHigh));
    EXPECT_THAT(std::get<UsageError>(tooHigh).message, HasSubstr("--category"));
    EXPECT_THAT(std::get<UsageError>(tooHigh).message, HasSubstr("17"));

    const auto prefecture = ParseCategoryList("東京都");
    ASSERT_TRUE(std::holds_alternative<UsageError>(prefecture));
    EXPECT_THAT(std::get<UsageError>(prefecture).message, HasSubstr("\"東京都\""));
}

std::variant<CliOptions, UsageError> Parse(std::vector<std::string_view> args) {
    return ParseCommandLine(args);
}

TEST(CommandLine, DefaultsWhenNothingIsGiven) {
    const auto parsed = Parse({});
    ASSERT_TRUE(std::holds_alternative<CliOptions>(parsed));
    const auto& options = std::get<CliOptions>(parsed);
    EXPECT_FALSE(options.areas);
    EXPECT_FALSE(options.categories);
    EXPECT_FALSE(options.siteRoot);
    EXPECT_EQ(options.outputPath, "カヴリン結婚式場一覧.csv");
    EXPECT_EQ(options.pause, std::chrono::milliseconds(300));
    EXPECT_EQ(options.encoding, CsvEncoding::ShiftJis);
    EXPECT_FALSE(options.quiet);
    EXPECT_FALSE(options.showHelp);
    EXPECT_FALSE(options.showVersion);
}

TEST(CommandLine, TakesEveryOptionInBothSpellings) {
    const auto parsed =
        Parse({"--area", "13,27", "--category=1", "--output", "out/list", "--site-root",
               "http://127.0.0.1:8080/", "--delay-ms=0", "--encoding", "UTF-8", "--quiet"});
    ASSERT_TRUE(std::holds_alternative<CliOptions>(parsed)) << std::get<UsageError>(parsed).message;
    const auto& options = std::get<CliOptions>(parsed);
    EXPECT_EQ(Ticked(*options.areas), (std::vector<std::size_t>{12, 26}));
    EXPECT_EQ(Ticked(*options.categories), std::vector<std::size_t>{0});
    EXPECT_EQ(options.outputPath, "out/list");
    EXPECT_EQ(options.siteRoot, "http://127.0.0.1:8080");
    EXPECT_EQ(options.pause, std::chrono::milliseconds(0));
    EXPECT_EQ(options.encoding, CsvEncoding::Utf8);
    EXPECT_TRUE(options.quiet);
}

TEST(CommandLine, LaterOptionReplacesEarlierAndHelpIsRecognised) {
    const auto parsed = Parse({"--delay-ms", "5", "--delay-ms", "7", "--encoding=utf-8",
                               "--encoding=shift_jis", "-h", "-q", "--version"});
    ASSERT_TRUE(std::holds_alternative<CliOptions>(parsed));
    const auto& options = std::get<CliOptions>(parsed);
    EXPECT_EQ(options.pause, std::chrono::milliseconds(7));
    EXPECT_EQ(options.encoding, CsvEncoding::ShiftJis);
    EXPECT_TRUE(options.showHelp);
    EXPECT_TRUE(options.showVersion);
    EXPECT_TRUE(options.quiet);
}

struct BadLineCase {
    const char* name;
    std::vector<std::string_view> args;
    std::string error;
};

void PrintTo(const BadLineCase& c, std::ostream* os) {
    *os << c.name;
}

class BadCommandLine : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(BadCommandLine, IsRefusedWithAMessageNamingTheProblem) {
    const auto parsed = Parse(GetParam().args);
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
    EXPECT_THAT(std::get<UsageError>(parsed).message, HasSubstr(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(
        BadLineCase{"UnknownOption", {"--areas", "13"}, "unknown option --areas"},
        BadLineCase{"StrayArgument", {"13"}, "unexpected argument 13"},
        BadLineCase{"MissingValue", {"--area"}, "--area needs a value"},
        BadLineCase{"ValueOnAFlag", {"--quiet=yes"}, "unknown option --quiet=yes"},
        BadLineCase{"BadArea", {"--area", "13,100"}, "number 100"},
        BadLineCase{"BadCategory", {"--category=教会"}, "\"教会\""},
        BadLineCase{"NegativePause", {"--delay-ms", "-5"}, "--delay-ms"},
        BadLineCase{"PauseWithUnit", {"--delay-ms", "300ms"}, "\"300ms\""},
        BadLineCase{"PauseTooLong", {"--delay-ms", "99999999999999999999"}, "--delay-ms"},
        BadLineCase{"Encoding", {"--encoding", "latin1"}, "\"latin1\""},
        BadLineCase{"EmptyOutput", {"--output="}, "--output"},
        BadLineCase{"SiteRootWithoutScheme", {"--site-root", "127.0.0.1:8080"}, "127.0.0.1:8080"},
        BadLineCase{"SiteRootOtherScheme", {"--site-root=file:///etc"}, "file:///etc"},
        BadLineCase{
            "SiteRootWithUserInfo", {"--site-root", "http://u@h"}, "--site-root: \"http://u@h\""},
        BadLineCase{"SiteRootWithPath", {"--site-root", "http://h/x"}, "\"http://h/x\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavrin
