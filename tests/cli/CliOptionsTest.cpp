/*
 * Checks the command-line parser of the crawler in three layers: the area and category list
 * parsers, the whole argument line that yields CliOptions or a UsageError, and a table of refused
 * lines. The list parsers return an array of bools, one per entry, and Ticked turns that into
 * ascending indexes so one table-driven suite can drive both parsers through a function pointer.
 * Expected errors are matched as substrings, so a case pins only the part of the message it cares
 * about.
 */
#include "cli/CliOptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kavrin {
namespace {

using ::testing::HasSubstr;

// Walks the array in index order, so the result is always ascending whatever order the list named
// its items in; a duplicate in the list can only set one bool once.
template <std::size_t N>
std::vector<std::size_t> Ticked(const std::array<bool, N>& selection) {
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < N; ++i) {
        if (selection[i]) indexes.push_back(i);
    }
    return indexes;
}

// Expected selection for "all": every index from 0 to count - 1, e.g. AllOf(47) is 0..46.
std::vector<std::size_t> AllOf(std::size_t count) {
    std::vector<std::size_t> indexes(count);
    for (std::size_t i = 0; i < count; ++i)
        indexes[i] = i;
    return indexes;
}

// What a list parser made of a list: the ticked entries, or the error message.
struct ListResult {
    std::vector<std::size_t> ticked;
    std::string error;
};

// Flattens the parser's variant so success and failure compare the same way; on error the ticked
// list is left empty, on success the error is the empty string.
template <typename Selection>
ListResult ResultOf(const std::variant<Selection, UsageError>& parsed) {
    if (const auto* error = std::get_if<UsageError>(&parsed)) return {{}, error->message};
    return {Ticked(std::get<Selection>(parsed)), {}};
}

ListResult Areas(std::string_view list) {
    return ResultOf(ParseAreaList(list));
}

ListResult Categories(std::string_view list) {
    return ResultOf(ParseCategoryList(list));
}

struct ListCase {
    const char* name;
    // A plain function pointer lets each case pick Areas or Categories without a second fixture.
    ListResult (*parse)(std::string_view);
    std::string list;
    std::vector<std::size_t> ticked;  // when error is empty
    std::string error;                // a part of the message
};

// Makes gtest print only the case name instead of dumping every field of a failing parameter.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class SelectionList : public ::testing::TestWithParam<ListCase> {};

TEST_P(SelectionList, TicksWhatTheItemsNameOrNamesTheBadItem) {
    const auto result = GetParam().parse(GetParam().list);
    // An empty expected error means success is expected; when an error is expected, the ticked
    // field of the case is not checked at all.
    if (GetParam().error.empty()) {
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.ticked, GetParam().ticked);
    } else {
        EXPECT_THAT(result.error, HasSubstr(GetParam().error));
    }
}

// Codes are 1-based and indexes 0-based: "13" ticks index 12, and "47,013,1" ticks {0, 12, 46}, so
// leading zeros are accepted and output follows array order, not list order.
INSTANTIATE_TEST_SUITE_P(
    Prefectures, SelectionList,
    ::testing::Values(
        ListCase{"Code", Areas, "13", {12}, ""},
        ListCase{"CodesInAnyOrderComeOutInListOrder", Areas, "47,013,1", {0, 12, 46}, ""},
        ListCase{"Names", Areas, "大阪府,東京都", {12, 26}, ""},
        ListCase{"NamesAndCodesWithBlanks", Areas, " 北海道 , 47 ", {0, 46}, ""},
        ListCase{"Repeated", Areas, "13,東京都,0013,東京", {12}, ""},
        ListCase{"All", Areas, "all", AllOf(47), ""},
        ListCase{"AllIgnoresCase", Areas, "ALL", AllOf(47), ""},
        ListCase{"EmptyTicksNothing", Areas, "", {}, ""},
        ListCase{"Zero", Areas, "0", {}, "number 0"},
        ListCase{"PastTheEnd", Areas, "48", {}, "number 48"},
        ListCase{
            "HugeNumber", Areas, "99999999999999999999999", {}, "number 99999999999999999999999"},
        ListCase{"Negative", Areas, "-1", {}, "\"-1\""},
        ListCase{"CategoryNameIsNoPrefecture", Areas, "教会式", {}, "\"教会式\""},
        ListCase{"EmptyItem", Areas, "1,,2", {}, "empty item"},
        ListCase{"TrailingComma", Areas, "13,", {}, "empty item"},
        // Full-width and half-width forms are one.
        ListCase{"FullWidthDigitsAndComma", Areas, "１３，４７", {12, 46}, ""},
        ListCase{"FullWidthAll", Areas, "ＡＬＬ", AllOf(47), ""},
        ListCase{"IdeographicSpaces", Areas, "\u3000東京都\u3000", {12}, ""},
        ListCase{"FullWidthNumberPastTheEnd", Areas, "４８", {}, "number 48"},
        // Without 都, 道, 府 or 県, or the start of one name only.
        ListCase{"WithoutSuffix", Areas, "東京,大阪,鹿児島", {12, 26, 45}, ""},
        ListCase{"KyotoIsNotTokyo", Areas, "京都", {25}, ""},
        ListCase{"UniqueStart", Areas, "神奈", {13}, ""},
        ListCase{"StartOfSeveral",
                 Areas,
                 "福",
                 {},
                 "--area: \"福\" fits several prefectures: 福島県, 福井県, 福岡県"},
        ListCase{"SuffixAlone", Areas, "県", {}, "unknown prefecture \"県\""},
        ListCase{"LongerThanAName", Areas, "東京都庁", {}, "unknown prefecture \"東京都庁\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Category positions are 1-based like prefecture codes: "5" ticks index 4, and "ガーデン" alone ticks
// 15, so ガーデンウエディング is 15 and 教会式 is 0 in the first case.
INSTANTIATE_TEST_SUITE_P(
    Categories, SelectionList,
    ::testing::Values(
        ListCase{
            "PositionsNamesAndAll", Categories, "ガーデンウエディング,教会式,5", {0, 4, 15}, ""},
        ListCase{"All", Categories, "all", AllOf(16), ""},
        ListCase{"PastTheEnd", Categories, "17", {}, "--category: no category number 17"},
        ListCase{"PrefectureIsNoCategory", Categories, "東京都", {}, "\"東京都\""},
        // The window lists 貸切ＯＫ in full-width letters and 駅直結・5分以内 with an ASCII 5.
        ListCase{"HalfWidthLetters", Categories, "貸切OK,挙式のみok", {10, 13}, ""},
        ListCase{"FullWidthLetters", Categories, "貸切ＯＫ", {10}, ""},
        ListCase{"FullWidthDigit", Categories, "駅直結・５分以内,１６", {12, 15}, ""},
        ListCase{"HalfWidthKatakanaAndDot", Categories, "ﾎﾃﾙ,駅直結･5分以内", {5, 12}, ""},
        ListCase{"UniqueStart", Categories, "ガーデン", {15}, ""},
        ListCase{"StartOfSeveral",
                 Categories,
                 "挙式",
                 {},
                 "--category: \"挙式\" fits several categories: 挙式会場, 挙式のみＯＫ"}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives a braced list of string literals one parameter type to convert to, so each test can write
// Parse({...}).
std::variant<CliOptions, UsageError> Parse(std::vector<std::string_view> args) {
    return ParseCommandLine(args);
}

TEST(CommandLine, DefaultsWhenNothingIsGiven) {
    const auto parsed = Parse({});
    ASSERT_TRUE(std::holds_alternative<CliOptions>(parsed));
    const auto& options = std::get<CliOptions>(parsed);
    // Areas, categories and the site root are expected to stay unset when not given, not set to an
    // empty value.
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

// Mixes "--name value" and "--name=value" forms; the site root given with a trailing slash is
// expected back without it.
TEST(CommandLine, TakesEveryOptionInBothSpellings) {
    const auto parsed =
        Parse({"--area", "13,27", "--category=1", "--output", "out/list", "--site-root",
               "http://127.0.0.1:8080/", "--delay-ms=0", "--encoding", "UTF-8", "--quiet"});
    // The streamed message is only evaluated when the assertion fails, which is when the variant
    // holds a UsageError, so std::get cannot throw here.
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

// The second --delay-ms and the second --encoding win; "utf-8" in lower case is accepted; -h does
// not stop parsing, since -q and --version after it still take effect.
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

// Each case refuses the whole line: one bad item such as 100 in "13,100" is enough, and a flag
// given a value is reported as an unknown option with its full text.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(
        BadLineCase{"UnknownOption", {"--areas", "13"}, "unknown option --areas"},
        BadLineCase{"StrayArgument", {"13"}, "unexpected argument 13"},
        BadLineCase{"MissingValue", {"--area"}, "--area needs a value"},
        BadLineCase{"ValueOnAFlag", {"--quiet=yes"}, "unknown option --quiet=yes"},
        BadLineCase{"BadArea", {"--area", "13,100"}, "number 100"},
        BadLineCase{"BadCategory", {"--category=洋風"}, "\"洋風\""},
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
