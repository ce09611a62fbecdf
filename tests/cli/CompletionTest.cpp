// The bash completion of kavrin-crawl, run in bash: what it offers, and that its lists are the
// window's lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crawl/Catalog.h"
#include "tests/support/BashCompletion.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace kavrin {
namespace {

using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

// Loads the completion script from the path the build passes in KAVRIN_COMPLETION_FILE, once for
// all tests in this file.
const test::BashCompletion kCompletion(KAVRIN_COMPLETION_FILE);

// The bash arrays must match the compiled name tables entry for entry and in order, and the
// function must be registered for kavrin-crawl.
TEST(Completion, ListsAreTheWindowsLists) {
    EXPECT_THAT(kCompletion.Lines("printf '%s\\n' \"${_kavrin_crawl_prefectures[@]}\""),
                ElementsAreArray(kPrefectureNames));
    EXPECT_THAT(kCompletion.Lines("printf '%s\\n' \"${_kavrin_crawl_categories[@]}\""),
                ElementsAreArray(kCategoryNames));
    EXPECT_THAT(kCompletion.Lines("complete -p kavrin-crawl"),
                ElementsAreArray({"complete -F _kavrin_crawl kavrin-crawl"}));
}

struct CompletionCase {
    std::vector<std::string> typed;
    std::vector<std::string> offered;
};

void PrintTo(const CompletionCase& c, std::ostream* os) {
    for (const auto& word : c.typed)
        *os << word << " ";
}

class CompletionOffers : public ::testing::TestWithParam<CompletionCase> {};

// The last typed word is the one being completed; order of the offers is not checked.
TEST_P(CompletionOffers, WhatFitsTheWordUnderTheCursor) {
    EXPECT_THAT(kCompletion.Offered(GetParam().typed),
                UnorderedElementsAreArray(GetParam().offered));
}

// After a comma only the last item is completed and the earlier items are kept; "=" is a separate
// word as bash splits "--area=北", and "4" offers 4 and 40 to 47, the codes up to 47 that start
// with it.
INSTANTIATE_TEST_SUITE_P(
    Table, CompletionOffers,
    ::testing::Values(
        CompletionCase{{"--area", "東"}, {"東京都"}},
        CompletionCase{{"--area", "13,大"}, {"13,大阪府", "13,大分県"}},
        CompletionCase{{"--area", "=", "北"}, {"北海道"}},
        CompletionCase{{"--area", "4"}, {"4", "40", "41", "42", "43", "44", "45", "46", "47"}},
        CompletionCase{{"--category", "宿"}, {"宿泊・宿泊提携あり"}},
        CompletionCase{{"--category", "1,1"},
                       {"1,1", "1,10", "1,11", "1,12", "1,13", "1,14", "1,15", "1,16"}},
        CompletionCase{{"--category", "17"}, {}}, CompletionCase{{"--encoding", "u"}, {"utf-8"}},
        CompletionCase{{"--ver"}, {"--version"}},
        CompletionCase{{"--re"}, {"--retries", "--resume"}}, CompletionCase{{"--retries", ""}, {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Only the file whose name starts with "ven" is offered, so other.txt proves the prefix is
// applied.
TEST(Completion, OffersFilesAfterOutput) {
    const test::TempFolder folder;
    test::WriteBytes(folder / "venues.csv", "");
    test::WriteBytes(folder / "other.txt", "");
    EXPECT_THAT(kCompletion.Offered({"--output", "ven"}, folder.Path()),
                ElementsAreArray({"venues.csv"}));
}

}  // namespace
}  // namespace kavrin
