/*
 * Checks how ResolveRun merges parsed command-line options with a kavrin.ini settings file into
 * CrawlSettings, or a UsageError whose message the tests match. The fixture writes the ini text
 * into a temporary folder, parses the arguments, then resolves both, so each test states its input
 * as arguments plus file text. The tests cover which source wins, defaults, the texts for nothing
 * ticked, site-root checks and the range of retries.
 */
#include "cli/RunSetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/Messages.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace kavrin {
namespace {

using test::TempFolder;
using test::WriteBytes;
using ::testing::HasSubstr;

class RunSetup : public ::testing::Test {
protected:
    std::variant<CrawlSettings, UsageError> Resolve(std::vector<std::string_view> args,
                                                    const std::string& ini) {
        // With empty text no file is written, which is how a test gets a missing settings file;
        // the IniFile below still points at that path.
        if (!ini.empty()) WriteBytes(folder_ / "kavrin.ini", ini);
        const auto parsed = ParseCommandLine(args);
        const IniFile settingsFile(folder_ / "kavrin.ini");
        // std::get throws if parsing gave a UsageError, so Resolve only suits arguments that
        // parse.
        return ResolveRun(std::get<CliOptions>(parsed), settingsFile);
    }
    static std::string ErrorOf(const std::variant<CrawlSettings, UsageError>& resolved) {
        const auto* error = std::get_if<UsageError>(&resolved);
        // An empty string stands for success, so ASSERT_EQ against "" checks that resolving
        // worked.
        return error ? error->message : "";
    }

    TempFolder folder_;
};

// Tokyo only, the first two categories, and a local site.
const std::string kRemembered =
    "[Config]\r\nCategory=11\r\nArea=0000000000001\r\nSiteRoot=http://127.0.0.1:9/\r\n";

TEST_F(RunSetup, TakesWhatTheCommandLineLeavesOutFromTheSettingsFile) {
    const auto resolved = Resolve({}, kRemembered);
    ASSERT_EQ(ErrorOf(resolved), "");
    const auto& settings = std::get<CrawlSettings>(resolved);
    // The 13th character of Area is the only 1, so index 12 is the one ticked area.
    EXPECT_TRUE(settings.areaTicked[12]);
    EXPECT_EQ(std::count(settings.areaTicked.begin(), settings.areaTicked.end(), true), 1);
    EXPECT_TRUE(settings.categoryTicked[0] && settings.categoryTicked[1]);
    // The trailing slash of the file's SiteRoot is dropped.
    EXPECT_EQ(settings.siteRoot, "http://127.0.0.1:9");
    // Neither source names an output, so the default name is used.
    EXPECT_EQ(settings.outputPath, "カヴリン結婚式場一覧.csv");
}

TEST_F(RunSetup, CommandLineWinsOverTheSettingsFile) {
    const auto resolved = Resolve({"--area", "1", "--category", "16", "--site-root",
                                   "https://other.test", "--output", "liste.txt"},
                                  kRemembered);
    ASSERT_EQ(ErrorOf(resolved), "");
    const auto& settings = std::get<CrawlSettings>(resolved);
    // Command-line numbers count from 1: area 1 is index 0 and category 16 is index 15.
    EXPECT_TRUE(settings.areaTicked[0]);
    EXPECT_FALSE(settings.areaTicked[12]);
    EXPECT_FALSE(settings.categoryTicked[0]);
    EXPECT_TRUE(settings.categoryTicked[15]);
    EXPECT_EQ(settings.siteRoot, "https://other.test");
    // A name without .csv gets it added.
    EXPECT_EQ(settings.outputPath, "liste.txt.csv");
}

TEST_F(RunSetup, NothingTickedGivesTheWindowsTexts) {
    EXPECT_EQ(ErrorOf(Resolve({}, "")), kNoAreaTickedText);  // no settings file
    EXPECT_EQ(ErrorOf(Resolve({"--category", "1"}, "[Config]\r\nArea=000\r\n")), kNoAreaTickedText);
    EXPECT_EQ(ErrorOf(Resolve({"--area", "13"}, "[Config]\r\nCategory=\r\n")),
              kNoCategoryTickedText);
    // An empty --area still overrides the file's areas rather than falling back to them.
    EXPECT_EQ(ErrorOf(Resolve({"--area", "", "--category", "1"}, kRemembered)), kNoAreaTickedText);
}

TEST_F(RunSetup, SiteRootMustBeSetAndAWebAddress) {
    // A fresh copy: no key, an empty one, or the placeholder, from the file or the command line.
    for (const auto& [args, ini] :
         std::vector<std::pair<std::vector<std::string_view>, std::string>>{
             {{"--area", "1", "--category", "1"}, "[Config]\r\n"},
             {{"--area", "1", "--category", "1"}, "[Config]\r\nSiteRoot= \r\n"},
             {{"--area", "1", "--category", "1"},
              "[Config]\r\nSiteRoot=HTTPS://www.kavrin.example/\r\n"},
             {{"--area", "1", "--category", "1", "--site-root", "https://www.kavrin.example"},
              kRemembered}}) {
        const auto unset = Resolve(args, ini);
        // Each unset form, the placeholder in either case and with a trailing slash included,
        // gives a message naming the settings file and the option to set.
        EXPECT_THAT(ErrorOf(unset), HasSubstr((folder_ / "kavrin.ini").string())) << ini;
        EXPECT_THAT(ErrorOf(unset), HasSubstr("--site-root")) << ini;
    }

    // A scheme other than a web one is refused, quoting the value and the file.
    const auto bad =
        Resolve({"--area", "1", "--category", "1"}, "[Config]\r\nSiteRoot=file:///\r\n");
    EXPECT_THAT(ErrorOf(bad), HasSubstr("file:///"));
    EXPECT_THAT(ErrorOf(bad), HasSubstr("kavrin.ini"));

    const auto withPath =
        Resolve({"--area", "1", "--category", "1"}, "[Config]\r\nSiteRoot=http://h//\r\n");
    EXPECT_THAT(ErrorOf(withPath), HasSubstr("\"http://h//\" in "));
}

// Retries default to 2, lie between 0 and 10, and a command-line value overrides the file's.
TEST_F(RunSetup, RetriesComeFromTheCommandLineOrTheSettingsFileWithinZeroToTen) {
    const std::vector<std::string_view> tokyo{"--area", "13", "--category", "1"};
    // The Tokyo area and first category are put first so resolving reaches the retries; an error
    // gives -1.
    const auto retriesOf = [&](std::vector<std::string_view> args, const std::string& ini) {
        args.insert(args.begin(), tokyo.begin(), tokyo.end());
        const auto resolved = Resolve(args, ini);
        return std::holds_alternative<CrawlSettings>(resolved)
                   ? std::get<CrawlSettings>(resolved).retries
                   : -1;
    };
    EXPECT_EQ(retriesOf({}, kRemembered), 2);
    // Blanks around the file's value are trimmed.
    EXPECT_EQ(retriesOf({}, kRemembered + "Retries= 7 \r\n"), 7);
    EXPECT_EQ(retriesOf({"--retries", "0"}, kRemembered + "Retries=7\r\n"), 0);
    EXPECT_EQ(retriesOf({"--retries=10"}, kRemembered), 10);

    // A file value out of range fails only when resolving, with the value quoted.
    EXPECT_THAT(
        ErrorOf(Resolve({"--area", "13", "--category", "1"}, kRemembered + "Retries=11\r\n")),
        HasSubstr("\"11\" in " + (folder_ / "kavrin.ini").string()));
    // Bad command-line values fail already in ParseCommandLine, before ResolveRun.
    for (const std::string_view bad : {"11", "-1", "two", "", "1.5"}) {
        const auto parsed = ParseCommandLine({"--retries", bad});
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << bad;
        EXPECT_THAT(std::get<UsageError>(parsed).message, HasSubstr("--retries")) << bad;
    }
}

}  // namespace
}  // namespace kavrin
