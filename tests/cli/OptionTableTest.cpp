// Every option in the option table is documented: in --help (English and Japanese), in both man
// pages and in the bash completion. A new option that fails here wants its lines in
// man/kavrin-crawl.1, man/ja/kavrin-crawl.1, packaging/completion/kavrin-crawl and cli/po/ja.po.
#include "cli/OptionTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/HelpText.h"
#include "cli/TerminalWidth.h"
#include "crawl/Catalog.h"
#include "tests/support/BashCompletion.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace kavrin {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Returns the text up to its first newline, or the whole text when it has none.
std::string FirstLine(const char* text) {
    const std::string_view all = text;
    return std::string(all.substr(0, all.find('\n')));
}

// The option names as the help's list shows them: "  --area LIST", "  -q, --quiet".
std::string HelpHeading(const OptionRow& option) {
    // The short name comes first, then the long one, as in "  -q, --quiet".
    std::string heading = "  ";
    if (!option.shortName.empty()) heading += std::string(option.shortName) + ", ";
    return heading + std::string(option.name);
}

// Both long and short names are gathered; this is the exact set each man page must document.
std::set<std::string> AllNames() {
    std::set<std::string> names;
    for (const auto& option : OptionTable()) {
        names.emplace(option.name);
        if (!option.shortName.empty()) names.emplace(option.shortName);
    }
    return names;
}

// Runs the built executable with --help in an empty temporary folder. LC_ALL and LC_MESSAGES are
// unset, so LANG alone picks the language. The child is expected to exit with 0.
std::string HelpIn(const char* lang) {
    const test::TempFolder folder;
    const test::ScopedEnvironment lcAll("LC_ALL", nullptr);
    const test::ScopedEnvironment lcMessages("LC_MESSAGES", nullptr);
    const test::ScopedEnvironment language("LANG", lang);
    test::ChildProcess child(KAVRIN_CRAWL_EXE, {"--help"}, folder.Path());
    EXPECT_EQ(child.Wait(), 0);
    return child.Stdout();
}

TEST(OptionTable, EveryOptionIsInTheHelpInBothLanguagesWithinEightyColumns) {
    const auto english = HelpIn("C");
    const auto japanese = HelpIn("ja_JP.UTF-8");
    for (const auto& option : OptionTable()) {
        // The trailing space makes the name match as a whole heading, not as the start of a longer
        // option's heading.
        EXPECT_THAT(english, HasSubstr(HelpHeading(option) + " ")) << option.name;
        EXPECT_THAT(english, HasSubstr(FirstLine(option.help))) << option.name;
        EXPECT_THAT(japanese, HasSubstr(HelpHeading(option) + " ")) << option.name;
        // Untranslated, the English text would show in the Japanese help.
        EXPECT_THAT(japanese, Not(HasSubstr(FirstLine(option.help))))
            << option.name << " has no Japanese help in cli/po/ja.po";
    }
    // Each line of both help texts is measured in display columns by TextColumns, not in bytes,
    // which matters for the Japanese text.
    for (const auto* help : {&english, &japanese}) {
        for (const auto& line : LinesOf(*help)) {
            EXPECT_LE(TextColumns(line), kHelpColumns) << line;
        }
    }
}

// The options a man page documents: those in the headings of its tagged paragraphs (.TP).
std::set<std::string> DocumentedOptions(const std::vector<std::string>& page) {
    // The man page source writes hyphens as "\-". The pattern takes one or two of them followed by
    // lowercase words joined by "\-"; "\-\-site\-root", for example, becomes "--site-root".
    static const std::regex kOption(R"((\\-){1,2}[a-z]+(\\-[a-z]+)*)");
    std::set<std::string> options;
    // i + 1 < size ensures that a heading line follows the ".TP" being looked at.
    for (std::size_t i = 0; i + 1 < page.size(); ++i) {
        if (page[i] != ".TP") continue;
        const auto& heading = page[i + 1];
        for (auto it = std::sregex_iterator(heading.begin(), heading.end(), kOption);
             it != std::sregex_iterator(); ++it) {
            options.insert(std::regex_replace(it->str(), std::regex(R"(\\-)"), "-"));
        }
    }
    return options;
}

// The lines of a man page's second section (SYNOPSIS, or 書式), after NAME.
std::string Synopsis(const std::vector<std::string>& page) {
    std::string synopsis;
    // .SH lines are counted; the second section is the one after NAME, and its own .SH line is
    // included.
    int section = 0;
    for (const auto& line : page) {
        if (line.starts_with(".SH")) ++section;
        if (section == 2) synopsis += line + "\n";
    }
    return synopsis;
}

std::string Escaped(std::string_view option) {
    // Each hyphen is written as "\-" so the option is found as the troff source spells it.
    return std::regex_replace(std::string(option), std::regex("-"), R"(\-)");
}

TEST(OptionTable, EveryOptionIsInBothManPages) {
    for (const auto* page : {"kavrin-crawl.1", "ja/kavrin-crawl.1"}) {
        const auto lines = LinesOf(test::ReadBytes(std::filesystem::path(KAVRIN_MAN_DIR) / page));
        ASSERT_FALSE(lines.empty()) << page;
        // Set equality: every option is documented, and no option missing from the table is
        // documented.
        EXPECT_EQ(DocumentedOptions(lines), AllNames()) << page;
        const auto synopsis = Synopsis(lines);
        for (const auto& option : OptionTable()) {
            EXPECT_THAT(synopsis, HasSubstr(Escaped(option.name))) << page << " " << option.name;
        }
    }
}

// What the completion should offer for an empty word after the option.
std::vector<std::string> ExpectedValues(const OptionRow& option) {
    std::vector<std::string> values;
    // For a list of names the values are "all", then the numbers 1 to the list's size, then the
    // names themselves. Forty-seven prefecture names give "all", "1" to "47" and the 47 names.
    const auto listed = [&values](const auto& names) {
        values.push_back("all");
        for (std::size_t i = 1; i <= names.size(); ++i)
            values.push_back(std::to_string(i));
        values.insert(values.end(), names.begin(), names.end());
    };
    switch (option.completion) {
        case ValueCompletion::None:
            break;
        case ValueCompletion::Prefectures:
            listed(kPrefectureNames);
            break;
        case ValueCompletion::Categories:
            listed(kCategoryNames);
            break;
        case ValueCompletion::Files:
            values.push_back("venues.csv");  // the one file in the folder
            break;
        case ValueCompletion::Words:
            values.assign(option.words.begin(), option.words.end());
            break;
    }
    return values;
}

TEST(OptionTable, EveryOptionAndItsValuesAreInTheBashCompletion) {
    const test::BashCompletion completion(KAVRIN_COMPLETION_FILE);
    std::vector<std::string> longNames;
    for (const auto& option : OptionTable())
        longNames.emplace_back(option.name);
    // Completing "--" must offer exactly the long names, in any order; short names are not
    // expected.
    EXPECT_THAT(completion.Offered({"--"}), UnorderedElementsAreArray(longNames));

    const test::TempFolder folder;
    // One empty file gives file completion a single known candidate.
    test::WriteBytes(folder / "venues.csv", "");
    for (const auto& option : OptionTable()) {
        // Each option that takes a value is completed with an empty word inside the folder;
        // options without a value are skipped.
        if (!option.TakesValue()) continue;
        EXPECT_THAT(completion.Offered({std::string(option.name), ""}, folder.Path()),
                    UnorderedElementsAreArray(ExpectedValues(option)))
            << option.name;
    }
}

}  // namespace
}  // namespace kavrin
