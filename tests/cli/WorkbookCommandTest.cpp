// kavrin-crawl writing a workbook, read back as a spreadsheet program and openpyxl read it and
// held against the UTF-8 CSV file of the same site.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "crawl/CsvReader.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SampleSite.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/WorkbookDump.h"

namespace kavrin {
namespace {

using test::ChildProcess;
using test::DumpedSheet;
using test::ReadBytes;
using test::SampleSite;
using test::TempFolder;
using test::WorkbookDump;
using test::WriteBytes;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

const fs::path kCrawl = KAVRIN_CRAWL_EXE;

struct CrawlResult {
    int exitStatus;
    std::string err;
};

CrawlResult RunCrawl(const std::vector<std::string>& args, const fs::path& workDir) {
    const test::ScopedEnvironment english("LC_ALL", "C");
    ChildProcess child(kCrawl, args, workDir);
    const int status = child.Wait();
    return {status, child.Stderr()};
}

// The records of a UTF-8 CSV file of kavrin-crawl, its byte-order mark set aside.
std::vector<CsvRecord> ReadUtf8Csv(const fs::path& path) {
    std::string bytes = ReadBytes(path);
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    bytes.erase(0, 3);
    auto records = ReadCsv(bytes, LeadBytes::Bytes);
    EXPECT_TRUE(records.has_value()) << "not well-formed CSV: " << path;
    return records.value_or(std::vector<CsvRecord>{});
}

// The start of a value, for a message.
std::string Start(const std::string& value) {
    return value.size() <= 80
               ? value
               : value.substr(0, 80) + "... (" + std::to_string(value.size()) + " bytes)";
}

// The workbook's venue sheet holds the CSV file's records, 28 text cells a row.
void ExpectSameAsCsv(const DumpedSheet& sheet, const std::vector<CsvRecord>& csv, bool checkTypes) {
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(sheet.Rows(), static_cast<int>(csv.size()));
    EXPECT_EQ(sheet.Columns(), 28);
    for (std::size_t r = 0; r < csv.size(); ++r) {
        ASSERT_EQ(csv[r].size(), 28u);
        for (std::size_t c = 0; c < 28; ++c) {
            const int row = static_cast<int>(r) + 1;
            const int column = static_cast<int>(c) + 1;
            const std::string expected = test::CsvFieldAsCell(csv[r][c]);
            const std::string value = sheet.Value(row, column);
            if (value != expected) {
                ADD_FAILURE() << "row " << row << " column " << column << ": " << Start(value)
                              << " instead of " << Start(expected);
            }
            const auto* cell = sheet.Cell(row, column);
            if (checkTypes && cell) {
                EXPECT_EQ(cell->type, "s") << "row " << row << " column " << column;
            }
        }
    }
}

// Runs the same crawl twice, as a workbook and as a UTF-8 CSV file, and holds them together
// as openpyxl and LibreOffice read the workbook; the workbook as openpyxl reads it.
WorkbookDump ExpectWorkbookLikeUtf8Csv(const std::vector<std::string>& crawlArgs,
                                       const TempFolder& folder, int expectedStatus) {
    auto args = crawlArgs;
    args.insert(args.end(), {"--output", "venues.xlsx"});
    const auto workbookRun = RunCrawl(args, folder.Path());
    EXPECT_EQ(workbookRun.exitStatus, expectedStatus) << workbookRun.err;
    args = crawlArgs;
    args.insert(args.end(), {"--output", "venues.csv", "--encoding", "utf-8"});
    const auto csvRun = RunCrawl(args, folder.Path());
    EXPECT_EQ(csvRun.exitStatus, expectedStatus) << csvRun.err;
    const auto csv = ReadUtf8Csv(folder / "venues.csv");

    const WorkbookDump dump = test::ReadWorkbook(folder / "venues.xlsx", folder.Path());
    EXPECT_TRUE(dump.error.empty()) << dump.error;
    EXPECT_NE(dump.Sheet("実行情報"), nullptr);
    if (const DumpedSheet* venues = dump.Sheet("式場一覧")) {
        ExpectSameAsCsv(*venues, csv, true);
    } else {
        ADD_FAILURE() << "no sheet 式場一覧";
    }

    const WorkbookDump office = test::ReadWithLibreOffice(folder / "venues.xlsx", folder.Path());
    EXPECT_TRUE(office.error.empty()) << office.error;
    if (const DumpedSheet* venues = office.Sheet("式場一覧")) {
        ExpectSameAsCsv(*venues, csv, false);
    } else {
        ADD_FAILURE() << "LibreOffice found no sheet 式場一覧";
    }
    return dump;
}

TEST(WorkbookCommand, TheSampleSiteAsAWorkbookHoldsTheUtf8CsvFilesText) {
    const TempFolder folder;
    const SampleSite site;
    ExpectWorkbookLikeUtf8Csv(
        {"--area", "13,47", "--category", "all", "--site-root", site.Root(), "--delay-ms", "0"},
        folder, 0);
    // The characters code page 932 cannot hold are the site's own in the UTF-8 file too.
    const std::string csv = ReadBytes(folder / "venues.csv");
    EXPECT_THAT(csv, HasSubstr("♡"));
    EXPECT_THAT(csv, HasSubstr("💒"));
    EXPECT_THAT(csv, HasSubstr("〜"));
}

// Page text a spreadsheet would misread or a workbook cannot hold.
TEST(WorkbookCommand, AHostileSitesWorkbookOpensAndHoldsWhatTheUtf8CsvFileHolds) {
    const std::string hugeLine(1 << 20, 'x');
    const test::LoopbackServer site([&](httplib::Server& http, const std::atomic<bool>&) {
        http.Get("/wedding/clientList/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                "<span class=\"r-indicate__number\">2件中</span>\n"
                "<a href=\"/wedding/=cmd|x/?from=list\">\n<h2 class=\"n\">A</h2>\n"
                "<a href=\"/wedding/_x0041_/?from=list\">\n<h2 class=\"n\">B</h2>\n",
                "text/html");
        });
        const auto venue = [&](const std::string& name) {
            return std::string("<h1 class=\"v__clientName\">") + name +
                   "</h1>\n\n<p>銀座／ホテル</p>\n"
                   "<p class=\"v-section__text\">" +
                   hugeLine +
                   "</p>\n"
                   "<dl>\n<dt>料理料金</dt>\n<dd>\n=SUM(A1:A9)\n</dd>\n"
                   "<dt>飲物料金</dt>\n<dd>\n+81 3 1234\n</dd>\n"
                   "<dt>収容人数</dt>\n<dd>\n-30名 @all 00123 1-2\n</dd>\n"
                   "<dt>設備</dt>\n<dd>\nbell\x07 esc\x1B del\x7F lone\x81 lead\xE3\x81 _x0041_ "
                   "♡😀\n"
                   "</dd>\n<dt>駐車場</dt>\n<dd>\nなし nul" +
                   std::string(1, '\0') + "after the nul\n</dd>\n</dl>\n";
        };
        http.Get(R"(/wedding/=cmd\|x/)",  // a pattern: the bar escaped
                 [venue](const httplib::Request&, httplib::Response& res) {
                     res.set_content(venue("=HYPERLINK(\"http://example.com\")"), "text/html");
                 });
        http.Get("/wedding/_x0041_/", [venue](const httplib::Request&, httplib::Response& res) {
            res.set_content(venue("@SUM(1)"), "text/html");
        });
    });
    const TempFolder folder;
    const WorkbookDump dump = ExpectWorkbookLikeUtf8Csv(
        {"--area", "13", "--category", "1", "--site-root", site.Root(), "--delay-ms", "0"}, folder,
        0);
    // Formula-looking text stays text, without the CSV file's guard.
    const DumpedSheet* venues = dump.Sheet("式場一覧");
    ASSERT_NE(venues, nullptr);
    EXPECT_EQ(venues->Value(2, 1), "=cmd|x");
    EXPECT_EQ(venues->Value(2, 2), "=HYPERLINK(\"http://example.com\")");
    EXPECT_EQ(venues->Value(2, 7), "=SUM(A1:A9)");
    EXPECT_EQ(venues->Value(3, 1), "_x0041_");
    EXPECT_EQ(venues->Value(2, 11), "bell esc del\x7F lone? lead? _x0041_ ♡😀");
}

// A workbook run stopped part way still leaves a workbook of the rows it read, which says it
// was interrupted.
TEST(WorkbookCommand, AnInterruptedRunLeavesAWorkbookOfItsRows) {
    const TempFolder folder;
    const SampleSite slow({"--page-delay-ms", "20"});
    WriteBytes(folder / "venues.xlsx", "yesterday's workbook");
    const test::ScopedEnvironment english("LC_ALL", "C");
    ChildProcess child(kCrawl,
                       {"--area", "all", "--category", "1", "--site-root", slow.Root(),
                        "--delay-ms", "0", "--output", "venues.xlsx"},
                       folder.Path());
    // One progress line per prefecture: the second means the first one's rows are written.
    ASSERT_TRUE(test::WaitUntil([&] { return child.Stderr().find("[2/47]") != std::string::npos; },
                                ChildProcess::kHangGuard));
    ASSERT_EQ(kill(child.Pid(), SIGTERM), 0);
    EXPECT_EQ(child.Wait(), 130);
    EXPECT_FALSE(fs::exists(folder / "venues.xlsx.part"));

    const WorkbookDump dump = test::ReadWorkbook(folder / "venues.xlsx", folder.Path());
    ASSERT_TRUE(dump.error.empty()) << dump.error;
    const DumpedSheet* venues = dump.Sheet("式場一覧");
    ASSERT_NE(venues, nullptr);
    EXPECT_GE(venues->Rows(), 25);  // the titles and Hokkaido's 24 venues at least
    EXPECT_EQ(venues->Value(2, 1).substr(0, 4), "kv01");
    const DumpedSheet* information = dump.Sheet("実行情報");
    ASSERT_NE(information, nullptr);
    EXPECT_EQ(information->Value(4, 1), "状態");
    EXPECT_EQ(information->Value(4, 2), "中断");
}

// A run that writes no workbook keeps the earlier one; one that cannot store it says so with
// status 3 and keeps the earlier one too.
TEST(WorkbookCommand, AFailedRunKeepsTheEarlierWorkbook) {
    const TempFolder folder;
    const std::string earlier = "yesterday's workbook";
    WriteBytes(folder / "venues.xlsx", earlier);
    const SampleSite site;

    const auto unreachable =
        RunCrawl({"--area", "13", "--category", "1", "--site-root", "http://127.0.0.1:9",
                  "--retries", "0", "--output", "venues.xlsx"},
                 folder.Path());
    EXPECT_EQ(unreachable.exitStatus, 4) << unreachable.err;
    EXPECT_EQ(ReadBytes(folder / "venues.xlsx"), earlier);

    const auto noFolder = RunCrawl({"--area", "13", "--category", "1", "--site-root", site.Root(),
                                    "--output", "missing/venues.xlsx"},
                                   folder.Path());
    EXPECT_EQ(noFolder.exitStatus, 3) << noFolder.err;

    const test::SmallDisk disk("16k");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs";
    WriteBytes(disk.Path() / "venues.xlsx", earlier);
    const auto full =
        RunCrawl({"--area", "13,27", "--category", "all", "--site-root", site.Root(), "--delay-ms",
                  "0", "--output", (disk.Path() / "venues.xlsx").string()},
                 folder.Path());
    EXPECT_EQ(full.exitStatus, 3) << full.err;
    EXPECT_THAT(full.err, HasSubstr("writing the output file"));
    EXPECT_EQ(ReadBytes(disk.Path() / "venues.xlsx"), earlier);
}

}  // namespace
}  // namespace kavrin
