// The bash completion of kavrin-crawl, run in bash: what it offers, and that its lists are the
// window's lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "crawl/Catalog.h"

namespace kavrin {
namespace {

using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

std::string SingleQuoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// One line per offered word, none when nothing is offered.
const std::string kPrintReply =
    "for word in \"${COMPREPLY[@]}\"; do printf '%s\\n' \"$word\"; done";

// The lines a bash script prints after sourcing the completion file.
std::vector<std::string> BashLines(const std::string& script) {
    const std::string command =
        "bash -c " + SingleQuoted("source " KAVRIN_COMPLETION_FILE " || exit 1\n" + script);
    const auto close = [](FILE* pipe) { pclose(pipe); };
    const std::unique_ptr<FILE, decltype(close)> pipe(popen(command.c_str(), "r"), close);
    std::string output;
    std::array<char, 4096> buffer{};
    while (const auto read = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
        output.append(buffer.data(), read);
    }
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// What the completion offers for the words typed after "kavrin-crawl", the last one being the
// word under the cursor (as bash splits them: "=" is a word of its own).
std::vector<std::string> Offered(const std::vector<std::string>& typed) {
    std::string words = "COMP_WORDS=(kavrin-crawl";
    for (const auto& word : typed)
        words += " " + SingleQuoted(word);
    words += ")\nCOMP_CWORD=" + std::to_string(typed.size()) + "\n";
    return BashLines(words + "_kavrin_crawl\n" + kPrintReply);
}

TEST(Completion, ListsAreTheWindowsLists) {
    EXPECT_THAT(BashLines("printf '%s\\n' \"${_kavrin_crawl_prefectures[@]}\""),
                ElementsAreArray(kPrefectureNames));
    EXPECT_THAT(BashLines("printf '%s\\n' \"${_kavrin_crawl_categories[@]}\""),
                ElementsAreArray(kCategoryNames));
    EXPECT_THAT(BashLines("complete -p kavrin-crawl"),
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

TEST_P(CompletionOffers, WhatFitsTheWordUnderTheCursor) {
    EXPECT_THAT(Offered(GetParam().typed), UnorderedElementsAreArray(GetParam().offered));
}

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
        CompletionCase{{"--ver"}, {"--version"}}, CompletionCase{{"--re"}, {"--retries"}},
        CompletionCase{{"--retries", ""}, {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Completion, OffersFilesAfterOutput) {
    const std::string script =
        "cd \"$(mktemp -d)\" && touch venues.csv other.txt\n"
        "COMP_WORDS=(kavrin-crawl --output ven)\nCOMP_CWORD=2\n_kavrin_crawl\n";
    const auto offered = BashLines(script + kPrintReply + "\nrm -r \"$PWD\"");
    EXPECT_THAT(offered, ElementsAreArray({"venues.csv"}));
}

}  // namespace
}  // namespace kavrin
