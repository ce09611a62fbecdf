// kavrin-crawl's run records as a user meets them: a run killed at any moment and continued
// with --resume writes the file one uninterrupted run writes, failed pages are read again,
// and a run on a changed site says exactly what changed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "common/text/Utf8ToAnsi.h"
#include "crawl/CsvReader.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RequestLog.h"
#include "tests/support/SampleSite.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkbookDump.h"

namespace kavrin {
namespace {

using test::ChildProcess;
using test::ReadBytes;
using test::RequestCounts;
using test::SampleSite;
using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

const fs::path kCrawl = KAVRIN_CRAWL_EXE;

// A folder with its own state home, where runs of one output are made.
class RunFolder {
public:
    RunFolder() { fs::create_directory(folder_ / "state", ignored_); }

    fs::path operator/(const fs::path& name) const { return folder_ / name; }

    // Starts kavrin-crawl over areas with English messages and this folder's records.
    std::unique_ptr<ChildProcess> Start(const std::string& root, std::vector<std::string> args) {
        const test::ScopedEnvironment english("LC_ALL", "C");
        const test::ScopedEnvironment state("XDG_STATE_HOME", (folder_ / "state").c_str());
        std::vector<std::string> all{"--category", "all", "--site-root", root,
                                     "--delay-ms", "0",   "--retries",   "0"};
        all.insert(all.end(), args.begin(), args.end());
        return std::make_unique<ChildProcess>(kCrawl, all, folder_.Path());
    }
    // Runs it to its end: the exit status, and stderr in err.
    int Run(const std::string& root, std::vector<std::string> args, std::string* err = nullptr) {
        auto child = Start(root, std::move(args));
        const int status = child->Wait();
        if (err != nullptr) *err = child->Stderr();
        return status;
    }
    // Runs args to its end on a sample site of siteArgs, expecting status 0; the site's port,
    // for a later site that stands in its place (the rows' page URLs name the port).
    int RunOnSite(const std::vector<std::string>& siteArgs, const std::vector<std::string>& args) {
        const SampleSite site(siteArgs);
        EXPECT_EQ(Run(site.Root(), args), 0);
        return site.Port();
    }
    fs::path RecordFolder() const {
        for (const auto& entry : fs::directory_iterator(folder_ / "state" / "kavrin"))
            return entry.path();
        return {};
    }

private:
    test::TempFolder folder_;
    std::error_code ignored_;
};

// An output a resumed run must write exactly as one uninterrupted run: its name, the options
// that choose it, and what of it is compared.
struct ResumedOutput {
    std::string name;
    std::string file;
    std::vector<std::string> options;
};

// What an output holds: a CSV file's bytes; a workbook's venue sheet, cell by cell as a
// spreadsheet reads it (the workbook's own parts say when it was made).
std::string Contents(const fs::path& output, const fs::path& workFolder) {
    if (output.extension() != ".xlsx") return ReadBytes(output);
    const test::WorkbookDump dump = test::ReadWorkbook(output, workFolder);
    const test::DumpedSheet* venues = dump.Sheet("式場一覧");
    if (venues == nullptr) return "no venue sheet: " + dump.error;
    std::string cells;
    for (const auto& [at, cell] : venues->cells)
        cells += std::to_string(at.first) + "," + std::to_string(at.second) + " " + cell.type +
                 " " + cell.fill + " " + cell.value + "\n";
    return cells;
}

void PrintTo(const ResumedOutput& output, std::ostream* out) {
    *out << output.name;
}

class KilledAndResumed : public ::testing::TestWithParam<ResumedOutput> {};

TEST_P(KilledAndResumed, WritesWhatOneRunWrites) {
    const ResumedOutput& output = GetParam();
    RunFolder run;
    const std::string log = (run / "requests.log").string();
    const SampleSite site(
        {"--venues-per-area", "9", "--page-delay-ms", "10", "--request-log", log});
    const std::vector<std::string> areas{"--area", "13,27,47"};

    auto with = [&](const std::string& prefix, bool resume) {
        std::vector<std::string> args = areas;
        args.insert(args.end(), output.options.begin(), output.options.end());
        args.insert(args.end(), {"--output", prefix + output.file});
        if (resume) args.push_back("--resume");
        return args;
    };
    ASSERT_EQ(run.Run(site.Root(), with("whole-", false)), 0);
    const std::size_t logStart = ReadBytes(log).size();

    std::mt19937 random(20240601);  // the moments of the kills, the same every time
    int kills = 0;
    int status = -1;
    for (int round = 0; round < 12 && status != 0; ++round) {
        auto child = run.Start(site.Root(), with("resumed-", round > 0));
        if (round < 4) {
            std::this_thread::sleep_for(std::chrono::milliseconds(80 + random() % 300));
            ::kill(child->Pid(), SIGKILL);
            ++kills;
        }
        status = child->Wait();
    }
    ASSERT_EQ(status, 0);
    const std::string whole = Contents(run / ("whole-" + output.file), run / "");
    EXPECT_TRUE(Contents(run / ("resumed-" + output.file), run / "") == whole);
    if (output.name != "ShiftJisCsv") {
        // The characters code page 932 cannot hold came through the record.
        EXPECT_THAT(whole, HasSubstr("♡"));
        EXPECT_THAT(whole, HasSubstr("\xF0\x9F\x92\x92"));
    }

    // No venue page or access page was read twice but the one in flight at each kill.
    int repeated = 0;
    for (const auto& [target, count] : RequestCounts(ReadBytes(log), logStart)) {
        if (target.starts_with("/wedding/kv")) repeated += count - 1;
    }
    EXPECT_LE(repeated, 2 * kills);
}

INSTANTIATE_TEST_SUITE_P(
    RunRecordCommand, KilledAndResumed,
    ::testing::Values(ResumedOutput{"ShiftJisCsv", "out.csv", {}},
                      ResumedOutput{"Utf8Csv", "out.csv", {"--encoding", "utf-8"}},
                      ResumedOutput{"Workbook", "out.xlsx", {}}),
    [](const ::testing::TestParamInfo<ResumedOutput>& info) { return info.param.name; });

// A stop while the record's last line was written leaves it torn; a stop between the record's
// end and the rename of the part file leaves a complete record whose rows are not in place.
TEST(RunRecordCommand, AResumeMendsATornRecordAndARenameThatNeverHappened) {
    RunFolder run;
    const SampleSite site({"--venues-per-area", "6"});
    const std::vector<std::string> args{"--area", "13,27", "--output", "out.csv"};
    ASSERT_EQ(run.Run(site.Root(), args), 0);
    const std::string whole = ReadBytes(run / "out.csv");
    fs::remove(run / "out.csv");

    // The record as it was before its end, its last venue line torn.
    const fs::path last = run.RecordFolder() / "last.jsonl";
    std::string record = ReadBytes(last);
    record.resize(record.rfind("{\"type\":\"venue\"") + 40);
    test::WriteBytes(run.RecordFolder() / "run.jsonl", record);
    fs::remove(last);
    std::vector<std::string> resume = args;
    resume.push_back("--resume");
    std::string err;
    EXPECT_EQ(run.Run(site.Root(), resume, &err), 0) << err;
    EXPECT_EQ(ReadBytes(run / "out.csv"), whole);

    // Complete, but stopped before the part file took the output's place: its rows come from
    // the record, nothing is fetched.
    fs::rename(run.RecordFolder() / "last.jsonl", run.RecordFolder() / "run.jsonl");
    fs::remove(run / "out.csv");
    EXPECT_EQ(run.Run(site.Root(), resume, &err), 0) << err;
    EXPECT_TRUE(ReadBytes(run / "out.csv") == whole);
    EXPECT_THAT(err, HasSubstr("12 from the record, 0 fetched"));
}

TEST(RunRecordCommand, AResumeReadsOnlyThePagesThatFailed) {
    RunFolder run;
    const std::string log = (run / "requests.log").string();
    const std::vector<std::string> args{"--area", "13,27", "--output", "out.csv"};
    int port = 0;  // the page URLs in the rows name the site's port
    {
        const SampleSite healthy({"--venues-per-area", "8"});
        port = healthy.Port();
        ASSERT_EQ(run.Run(healthy.Root(), {"--area", "13,27", "--output", "healthy.csv"}), 0);
    }
    // kv13a001 and kv27a001 have pages of their own at this seed.
    const SampleSite flaky({"--venues-per-area", "8", "--fail-first", "1", "--fail-codes",
                            "kv13a001,kv27a001", "--request-log", log, "--port",
                            std::to_string(port)});
    std::string err;
    EXPECT_EQ(run.Run(flaky.Root(), args, &err), 6) << err;
    EXPECT_THAT(err, HasSubstr("to continue this run: kavrin-crawl --resume"));
    const std::size_t logStart = ReadBytes(log).size();

    std::vector<std::string> resume = args;
    resume.push_back("--resume");
    EXPECT_EQ(run.Run(flaky.Root(), resume, &err), 0) << err;
    EXPECT_TRUE(ReadBytes(run / "out.csv") == ReadBytes(run / "healthy.csv"));
    std::set<std::string> fetched;
    for (const auto& [target, count] : RequestCounts(ReadBytes(log), logStart))
        fetched.insert(target);
    EXPECT_EQ(fetched, (std::set<std::string>{"/wedding/kv13a001/", "/wedding/kv13a001/access/",
                                              "/wedding/kv27a001/", "/wedding/kv27a001/access/"}));
}

// The changes as a person finds them comparing the two CSV files by venue code.
std::set<std::string> ExpectedChanges(const std::string& before, const std::string& after) {
    const auto rows = [](const std::string& bytes) {
        std::map<std::string, CsvRecord> byCode;
        auto records = ReadCsv(bytes, LeadBytes::TrailAware);
        for (std::size_t i = 1; records && i < records->size(); ++i)
            byCode[(*records)[i][0]] = (*records)[i];
        return byCode;
    };
    const auto was = rows(before);
    const auto is = rows(after);
    const CsvRecord header = ReadCsv(before, LeadBytes::TrailAware)->front();
    std::set<std::string> changes;
    for (const auto& [code, row] : is) {
        const auto earlier = was.find(code);
        if (earlier == was.end()) {
            changes.insert("新規 " + code);
            continue;
        }
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (row[column] != earlier->second[column])
                changes.insert("変更 " + code + " " + AnsiToUtf8(header[column]));
        }
    }
    for (const auto& [code, row] : was)
        if (!is.contains(code)) changes.insert("掲載終了 " + code);
    return changes;
}

std::set<std::string> ListedChanges(const std::string& changesFile) {
    std::set<std::string> changes;
    const auto records = ReadCsv(changesFile, LeadBytes::TrailAware);
    for (std::size_t i = 1; records && i < records->size(); ++i) {
        const CsvRecord& line = (*records)[i];
        std::string text = AnsiToUtf8(line[0]) + " " + line[1];
        if (!line[4].empty()) text += " " + AnsiToUtf8(line[4]);
        changes.insert(text);
    }
    return changes;
}

TEST(RunRecordCommand, ARunOnAChangedSiteListsExactlyTheChanges) {
    RunFolder run;
    const std::vector<std::string> args{"--area", "1,13,27,47", "--output", "venues.csv"};
    const int port = run.RunOnSite({"--venues-per-area", "30"}, args);
    const std::string before = ReadBytes(run / "venues.csv");
    EXPECT_FALSE(fs::exists(run / "venues_変更.csv"));  // nothing to compare with yet

    const SampleSite second(
        {"--venues-per-area", "30", "--edition", "2", "--port", std::to_string(port)});
    std::string err;
    ASSERT_EQ(run.Run(second.Root(), args, &err), 0) << err;
    const std::set<std::string> expected = ExpectedChanges(before, ReadBytes(run / "venues.csv"));
    const std::set<std::string> listed = ListedChanges(ReadBytes(run / "venues_変更.csv"));
    EXPECT_EQ(listed, expected);
    EXPECT_GT(expected.size(), 5u);
    EXPECT_THAT(err, HasSubstr("changes since the last run: "));
    EXPECT_THAT(err, HasSubstr(" new, "));
}

// The lines of a UTF-8 changes file as a workbook's cells hold them, its title line first.
std::vector<std::vector<std::string>> ChangesFileAsCells(const fs::path& path) {
    std::string bytes = ReadBytes(path);
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
    const auto records = ReadCsv(std::string_view(bytes).substr(3), LeadBytes::Bytes);
    EXPECT_TRUE(records.has_value());
    std::vector<std::vector<std::string>> lines;
    for (const CsvRecord& record : records.value_or(std::vector<CsvRecord>{})) {
        std::vector<std::string>& line = lines.emplace_back();
        for (const std::string& field : record)
            line.push_back(test::CsvFieldAsCell(field));
    }
    return lines;
}

std::vector<std::vector<std::string>> SheetLines(const test::DumpedSheet& sheet) {
    std::vector<std::vector<std::string>> lines;
    for (int row = 1; row <= sheet.Rows(); ++row) {
        std::vector<std::string>& line = lines.emplace_back();
        for (int column = 1; column <= sheet.Columns(); ++column)
            line.push_back(sheet.Value(row, column));
    }
    return lines;
}

std::string InformationValue(const test::DumpedSheet& sheet, const std::string& what) {
    for (int row = 1; row <= sheet.Rows(); ++row)
        if (sheet.Value(row, 1) == what) return sheet.Value(row, 2);
    return "(missing)";
}

// A workbook run lists its changes on its own sheet 変更, line for line what the changes file
// of a CSV run lists for the same two sites, and fills exactly the cells that changed.
TEST(RunRecordCommand, AWorkbookListsItsChangesOnASheetAndFillsTheChangedCells) {
    RunFolder run;
    const auto args = [](const std::string& output, const std::string& encoding) {
        return std::vector<std::string>{"--area", "1,13,27,47", "--output",
                                        output,   "--encoding", encoding};
    };
    int port = 0;
    {
        const SampleSite first({"--venues-per-area", "30"});
        port = first.Port();
        ASSERT_EQ(run.Run(first.Root(), args("venues.xlsx", "shift_jis")), 0);
        ASSERT_EQ(run.Run(first.Root(), args("venues.csv", "utf-8")), 0);
    }
    // Nothing to compare with yet: no sheet, no filled cell.
    const test::WorkbookDump first = test::ReadWorkbook(run / "venues.xlsx", run / "");
    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_EQ(first.Sheet("変更"), nullptr);
    for (const auto& [at, cell] : first.Sheet("式場一覧")->cells)
        EXPECT_EQ(cell.fill, "-") << at.first << "," << at.second;
    EXPECT_EQ(InformationValue(*first.Sheet("実行情報"), "前回の実行からの変更"),
              "比べる前回の実行なし");

    const SampleSite second(
        {"--venues-per-area", "30", "--edition", "2", "--port", std::to_string(port)});
    std::string err;
    ASSERT_EQ(run.Run(second.Root(), args("venues.xlsx", "shift_jis"), &err), 0) << err;
    EXPECT_THAT(err, HasSubstr("(listed on the workbook's sheet 変更)"));
    ASSERT_EQ(run.Run(second.Root(), args("venues.csv", "utf-8")), 0);

    const test::WorkbookDump later = test::ReadWorkbook(run / "venues.xlsx", run / "");
    ASSERT_TRUE(later.error.empty()) << later.error;
    const test::DumpedSheet* changes = later.Sheet("変更");
    ASSERT_NE(changes, nullptr);
    const auto lines = ChangesFileAsCells(run / "venues_変更.csv");
    EXPECT_GT(lines.size(), 5u);
    EXPECT_EQ(SheetLines(*changes), lines);
    EXPECT_THAT(InformationValue(*later.Sheet("実行情報"), "前回の実行からの変更"),
                HasSubstr("（シート「変更」）"));

    // The filled cells: a venue's column that a 変更 line names.
    std::set<std::pair<std::string, std::string>> changed;  // code, column title
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i][0] == "変更") changed.insert({lines[i][1], lines[i][4]});
    EXPECT_FALSE(changed.empty());
    const test::DumpedSheet& venues = *later.Sheet("式場一覧");
    std::size_t filled = 0;
    for (const auto& [at, cell] : venues.cells) {
        const auto [row, column] = at;
        const bool expected =
            row > 1 && changed.contains({venues.Value(row, 1), venues.Value(1, column)});
        EXPECT_EQ(cell.fill != "-", expected) << "row " << row << " column " << column;
        if (cell.fill != "-") ++filled;
    }
    EXPECT_EQ(filled, changed.size());
}

// A changes file beside the output belongs to its last run: one that replaced the output and
// found nothing changed (or compared with nothing) leaves none from an earlier run, and never
// touches what a link there points to.
TEST(RunRecordCommand, AnEarlierChangesFileDoesNotOutliveTheOutputItDescribed) {
    RunFolder run;
    const std::vector<std::string> args{"--area", "13,27", "--output", "venues.csv"};
    const int port = run.RunOnSite({"--venues-per-area", "10"}, args);
    const SampleSite second(
        {"--venues-per-area", "10", "--edition", "2", "--port", std::to_string(port)});
    ASSERT_EQ(run.Run(second.Root(), args), 0);
    ASSERT_TRUE(fs::exists(run / "venues_変更.csv"));
    std::string err;
    ASSERT_EQ(run.Run(second.Root(), args, &err), 0);
    EXPECT_THAT(err, HasSubstr("no changes since the last run"));
    EXPECT_FALSE(fs::exists(run / "venues_変更.csv"));

    std::vector<std::string> noCompare = args;
    noCompare.push_back("--no-compare");
    test::WriteBytes(run / "venues_変更.csv", "earlier");
    ASSERT_EQ(run.Run(second.Root(), noCompare), 0);
    EXPECT_FALSE(fs::exists(run / "venues_変更.csv"));

    test::WriteBytes(run / "kept.csv", "not ours to remove");
    fs::create_symlink(run / "kept.csv", run / "venues_変更.csv");
    ASSERT_EQ(run.Run(second.Root(), noCompare), 0);
    EXPECT_TRUE(fs::is_symlink(run / "venues_変更.csv"));
    EXPECT_EQ(ReadBytes(run / "kept.csv"), "not ours to remove");
}

TEST(RunRecordCommand, VenuesOfAListNotReadInFullAreUnconfirmedNeverGone) {
    RunFolder run;
    const std::vector<std::string> args{"--area", "13,27", "--output", "venues.csv"};
    const int port = run.RunOnSite({"--venues-per-area", "10"}, args);
    const SampleSite broken(
        {"--venues-per-area", "10", "--missing-count", "27", "--port", std::to_string(port)});
    std::string err;
    ASSERT_EQ(run.Run(broken.Root(), args, &err), 6) << err;
    const std::set<std::string> listed = ListedChanges(ReadBytes(run / "venues_変更.csv"));
    ASSERT_EQ(listed.size(), 10u);
    for (const std::string& change : listed)
        EXPECT_TRUE(change.starts_with("未確認 kv27")) << change;
    EXPECT_THAT(err, HasSubstr("10 unconfirmed"));
}

TEST(RunRecordCommand, ARecordThatCannotBeContinuedIsRefusedWithStatus2) {
    RunFolder run;
    const SampleSite site({"--venues-per-area", "4"});
    const std::vector<std::string> resume{"--area", "13", "--output", "out.csv", "--resume"};
    std::string err;
    EXPECT_EQ(run.Run(site.Root(), resume, &err), 2);
    EXPECT_THAT(err, HasSubstr("nothing to continue"));
    EXPECT_FALSE(fs::exists(run / "out.csv"));

    // A run that read no venue is nothing to continue, and says nothing of continuing.
    const SampleSite down({"--venues-per-area", "4", "--fail-first", "100"});
    EXPECT_EQ(run.Run(down.Root(), {"--area", "13", "--output", "out.csv"}, &err), 4);
    EXPECT_THAT(err, Not(HasSubstr("--resume")));
    EXPECT_EQ(run.Run(site.Root(), resume, &err), 2);

    // A run stopped after its first prefecture, then continued with other settings.
    auto child = run.Start(site.Root(), {"--area", "13,27", "--output", "out.csv"});
    ASSERT_EQ(child->Wait(), 0);
    // A complete run is nothing to continue either, and says so rather than "no record".
    EXPECT_EQ(run.Run(site.Root(), {"--area", "13,27", "--output", "out.csv", "--resume"}, &err),
              2);
    EXPECT_THAT(err, HasSubstr("nothing to continue: the last run of this output was complete"));
    const fs::path record = run.RecordFolder() / "run.jsonl";
    fs::rename(run.RecordFolder() / "last.jsonl", record);
    EXPECT_EQ(run.Run(site.Root(), {"--area", "13", "--output", "out.csv", "--resume"}, &err), 2);
    EXPECT_THAT(err, HasSubstr("the prefectures were 東京都,大阪府, now 東京都"));

    const std::string good = ReadBytes(record);
    const std::vector<std::string> same{"--area", "13,27", "--output", "out.csv", "--resume"};
    std::string newer = good;
    newer.replace(newer.find("\"format\":1"), 10, "\"format\":7");
    test::WriteBytes(record, newer);
    EXPECT_EQ(run.Run(site.Root(), same, &err), 2);
    EXPECT_THAT(err, HasSubstr("is in format 7, which this kavrin-crawl does not read"));

    std::string garbled = good;
    garbled.insert(garbled.find('\n') + 3, "#");
    test::WriteBytes(record, garbled);
    EXPECT_EQ(run.Run(site.Root(), same, &err), 2);
    EXPECT_THAT(err, HasSubstr("is damaged at line 2"));
    EXPECT_EQ(ReadBytes(record), garbled);  // kept as it was
}

TEST(RunRecordCommand, AStateFolderOpenToOthersIsNotUsed) {
    RunFolder run;
    const SampleSite site({"--venues-per-area", "4"});
    fs::create_directories(run / "state" / "kavrin");
    fs::permissions(run / "state" / "kavrin", fs::perms::owner_all | fs::perms::group_read |
                                                  fs::perms::group_exec | fs::perms::others_read |
                                                  fs::perms::others_exec);
    std::string err;
    EXPECT_EQ(run.Run(site.Root(), {"--area", "13", "--output", "out.csv"}, &err), 0);
    EXPECT_THAT(err, HasSubstr("no run record is kept: the record folder"));
    EXPECT_THAT(err, HasSubstr("is open to other users"));
    EXPECT_TRUE(fs::exists(run / "out.csv"));
    EXPECT_EQ(run.Run(site.Root(), {"--area", "13", "--output", "out.csv", "--resume"}, &err), 2);
}

}  // namespace
}  // namespace kavrin
