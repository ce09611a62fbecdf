/*
 * Writes workbooks with WorkbookWriter and reads them back to check what each cell holds: a bold
 * title row, one text cell per non-empty value, fills on changed cells, a changes sheet and a run
 * information sheet. The tests call the writer in order: WriteHeader, WriteRow for each venue,
 * then WriteChange and SetRunInformation if needed, and finally Close, whose result says whether
 * the file was completed. Other tests cover column widths, text a cell cannot hold, the private
 * scratch folder, targets that cannot be written, full disks, and the lines RunInformationLines
 * gives for the information sheet.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "common/text/Utf8Encode.h"
#include "crawl/RunInformation.h"
#include "crawl/VenueRecord.h"
#include "crawl/WorkbookWriter.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkbookDump.h"

namespace kavrin {
namespace {

using test::DumpedSheet;
using test::TempFolder;
using test::WorkbookDump;

// Passed with every WriteChange call; five titles for the five values of each change.
constexpr std::string_view kChangeTitles[] = {"区分", "式場コード", "項目", "変更前", "変更後"};

// Fills columns from 0 in the order given. The remaining columns stay empty, and the writer leaves
// an empty value with no cell at all.
VenueCells Row(std::initializer_list<std::string> first) {
    VenueCells cells;
    std::size_t column = 0;
    for (const std::string& value : first)
        cells[column++] = value;
    return cells;
}

// Writes a workbook of the given rows (after the titles) and reads it back with openpyxl.
WorkbookDump WriteAndRead(const TempFolder& folder, const std::vector<VenueCells>& rows,
                          const std::vector<ChangedColumns>& changes = {}) {
    const auto path = folder / "venues.xlsx";
    WorkbookWriter writer(path.string());
    EXPECT_TRUE(writer.IsOpen());
    writer.WriteHeader();
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_TRUE(writer.WriteRow(rows[i], i < changes.size() ? changes[i] : ChangedColumns{}));
    writer.SetRunInformation({{"接続先", "https://venues.example.jp"}});
    EXPECT_TRUE(writer.Close());
    return test::ReadWorkbook(path, folder.Path());
}

// Every value of rows is a text cell in its place; an empty value is no cell.
void ExpectRows(const DumpedSheet& sheet, const std::vector<VenueCells>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < kVenueFieldCount; ++c) {
            // Row 1 holds the titles, so venue r sits on sheet row r + 2. Sheet columns count from
            // 1.
            const int row = static_cast<int>(r) + 2;
            const int column = static_cast<int>(c) + 1;
            const auto* cell = sheet.Cell(row, column);
            if (rows[r][c].empty()) {
                EXPECT_EQ(cell, nullptr) << "row " << row << " column " << column;
                continue;
            }
            ASSERT_NE(cell, nullptr) << "row " << row << " column " << column;
            // "s" is the string type, so values that look like numbers or formulas must still come
            // back as text.
            EXPECT_EQ(cell->type, "s") << rows[r][c];
            EXPECT_EQ(cell->value, rows[r][c]);
        }
    }
}

// Each value must come back exactly as given. This includes values that look like numbers, dates,
// truth values or formulas, XML special characters, text already in the _xHHHH_ form, characters
// outside the basic plane, and a tab.
TEST(WorkbookWriter, WritesTitlesAndEveryValueAsTextExactly) {
    TempFolder folder;
    // Values a spreadsheet would otherwise take for numbers, dates, truth values or formulas.
    const std::vector<VenueCells> rows = {
        Row({"00123", "1-2", "2024/01/02", "=SUM(A1:A2)", "-abc", "+81 3", "TRUE", "1e5", "@here",
             "'quoted", "  blanks kept  ", "<&>\"']]>", "_x0041_ and _x005F_", "東京都港区",
             "愛♡の式場😀", "〜¥", "tab\there"}),
        Row({"", "second row", "", "", "", "", "", "", "", "", "", "", "", "",
             "", "",           "", "", "", "", "", "", "", "", "", "", "", "last column"}),
    };
    const WorkbookDump dump = WriteAndRead(folder, rows);
    ASSERT_TRUE(dump.error.empty()) << dump.error;
    ASSERT_EQ(dump.sheets.size(), 2u);
    EXPECT_EQ(dump.sheets[0].name, "式場一覧");
    EXPECT_EQ(dump.sheets[1].name, "実行情報");

    const DumpedSheet& venues = dump.sheets[0];
    // The second row fills the last column, which gives 28 columns. The title row plus two venues
    // gives 3 rows.
    EXPECT_EQ(venues.Columns(), 28);
    EXPECT_EQ(venues.Rows(), 3);
    for (std::size_t c = 0; c < kVenueFieldCount; ++c) {
        const auto* title = venues.Cell(1, static_cast<int>(c) + 1);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->value, kVenueColumnTitles[c]);
        EXPECT_EQ(title->type, "s");
        EXPECT_TRUE(title->bold);
    }
    ExpectRows(venues, rows);
    EXPECT_EQ(venues.frozen, "A2");
    // AB is column 28, so the filter spans every column over the title row and both venues.
    EXPECT_EQ(venues.filter, "A1:AB3");

    const DumpedSheet& information = dump.sheets[1];
    EXPECT_EQ(information.Value(1, 1), "接続先");
    EXPECT_EQ(information.Value(1, 2), "https://venues.example.jp");
}

TEST(WorkbookWriter, SizesColumnsByDisplayWidthWithinBounds) {
    TempFolder folder;
    VenueCells row;
    row[1] = std::string(20, 'a');      // 20 columns
    row[2] = "東京都港区芝公園一丁目";  // 11 wide characters: 22 columns
    row[4] = std::string(500, 'x');     // far too wide
    const WorkbookDump dump = WriteAndRead(folder, {row});
    ASSERT_TRUE(dump.error.empty()) << dump.error;
    // widths is keyed by the 1-based sheet column, so row[2] is widths.at(3).
    const auto& widths = dump.sheets[0].widths;
    ASSERT_EQ(widths.size(), 28u);
    EXPECT_GT(widths.at(3), widths.at(2));
    EXPECT_GE(widths.at(2), 20);
    EXPECT_GE(widths.at(3), 22);
    EXPECT_LE(widths.at(5), 62);
    // The 500-character value is held to at most 62 but stays no narrower than the 22-column one.
    EXPECT_GE(widths.at(5), widths.at(3));
    // A column of short values is as wide as its title.
    EXPECT_GE(widths.at(28), 7);  // "ページURL"
}

// Counts UTF-16 units of well-formed UTF-8. Each lead byte starts one unit, a lead of 0xF0 or
// above starts two, and continuation bytes add none. For example, "a😀" gives 1 + 2 = 3.
std::size_t Utf16Length(const std::string& utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;
    }
    return units;
}

// Hostile page text: what a workbook cannot hold is dropped, the rest read back exactly, and
// both openpyxl (after checking every XML part) and LibreOffice open the file.
TEST(WorkbookWriter, KeepsHostileTextReadableAndDropsOnlyWhatACellCannotHold) {
    TempFolder folder;
    std::string astralAtTheLimit = std::string(32766, 'a') + "😀" + "b";
    std::string noCharacter;
    // U+FFFE is no character XML allows, so it must vanish from the cell, leaving "ab".
    AppendUtf8(noCharacter, 0xFFFE);
    const std::vector<VenueCells> rows = {
        Row({std::string("nul\0byte", 8), "bell\x07 vt\x0B ff\x0C esc\x1B del\x7F", "cr\rlf\ntab\t",
             "lone lead \x81 and \xFF bytes", "a" + noCharacter + "b", std::string(1 << 20, 'M'),
             astralAtTheLimit, std::string(32767, 'c'), std::string(40000, '_') + "x0041_",
             "=HYPERLINK(\"http://example.com\")"}),
    };
    const WorkbookDump dump = WriteAndRead(folder, rows);
    ASSERT_TRUE(dump.error.empty()) << dump.error;
    const DumpedSheet& venues = dump.sheets[0];
    for (int column = 1; column <= 10; ++column)
        EXPECT_EQ(venues.Cell(2, column)->type, "s") << column;
    EXPECT_EQ(venues.Value(2, 1), "nulbyte");
    // Control characters that XML cannot carry are removed, but DEL (0x7F) is kept.
    EXPECT_EQ(venues.Value(2, 2), "bell vt ff esc del\x7F");
    EXPECT_EQ(venues.Value(2, 3), "cr\rlf\ntab\t");
    // Bytes that begin no valid UTF-8 sequence are removed; the blanks around them stay.
    EXPECT_EQ(venues.Value(2, 4), "lone lead  and  bytes");
    EXPECT_EQ(venues.Value(2, 5), "ab");
    // A megabyte of text is cut to the 32,767-unit cell limit.
    EXPECT_EQ(venues.Value(2, 6), std::string(32767, 'M'));
    // The emoji would need units 32,767 and 32,768: it goes, and what follows it.
    EXPECT_EQ(venues.Value(2, 7), std::string(32766, 'a'));
    EXPECT_EQ(venues.Value(2, 8), std::string(32767, 'c'));
    // Counted in UTF-16 units, the measure the cell limit uses.
    EXPECT_EQ(Utf16Length(venues.Value(2, 9)), 32767u);
    // Written as text, so no reader turns it into a live formula or link.
    EXPECT_EQ(venues.Value(2, 10), "=HYPERLINK(\"http://example.com\")");

    // LibreOffice must read the same text as openpyxl, which checks the file against a second
    // reader.
    const WorkbookDump office = test::ReadWithLibreOffice(folder / "venues.xlsx", folder.Path());
    ASSERT_TRUE(office.error.empty()) << office.error;
    const DumpedSheet* officeVenues = office.Sheet("式場一覧");
    ASSERT_NE(officeVenues, nullptr);
    for (int column = 1; column <= 10; ++column) {
        if (column == 3) continue;  // CSV cannot tell a carriage return apart from a line end
        EXPECT_EQ(officeVenues->Value(2, column), venues.Value(2, column)) << column;
    }
}

// Changed columns get the fill FFFFEB9C, even on an emptied value, which is written as an empty
// cell instead of being left out. The dump shows "-" for a cell without a fill. Each WriteChange
// adds a row to a third sheet named 変更, with bold titles, a filter and frozen titles.
TEST(WorkbookWriter, FillsChangedCellsAndWritesChangesAsASheetOfTheirOwn) {
    TempFolder folder;
    const auto path = folder / "venues.xlsx";
    {
        // Scoped so the writer is destroyed before the file is read.
        WorkbookWriter writer(path.string());
        writer.WriteHeader();
        ChangedColumns changed;
        // Bits 6 and 7 are 0-based, so they mark sheet columns 7 and 8. The row has no value at
        // index 7, so that cell is the emptied one.
        changed.set(6).set(7);  // a price changed, and another emptied
        EXPECT_TRUE(writer.WriteRow(Row({"kv1", "ホテル", "", "", "", "", "5,000円〜"}), changed));
        EXPECT_TRUE(writer.WriteRow(Row({"kv2", "教会"})));
        const std::string change[] = {"変更", "kv1", "料理料金", "4,000円〜", "5,000円〜"};
        EXPECT_TRUE(writer.WriteChange(kChangeTitles, change));
        const std::string gone[] = {"掲載終了", "kv9", "", "", ""};
        EXPECT_TRUE(writer.WriteChange(kChangeTitles, gone));
        EXPECT_TRUE(writer.Close());
    }
    const WorkbookDump dump = test::ReadWorkbook(path, folder.Path());
    ASSERT_TRUE(dump.error.empty()) << dump.error;
    ASSERT_EQ(dump.sheets.size(), 3u);
    EXPECT_EQ(dump.sheets[2].name, "変更");

    const DumpedSheet& venues = dump.sheets[0];
    EXPECT_EQ(venues.Cell(2, 7)->fill, "FFFFEB9C");
    EXPECT_EQ(venues.Cell(2, 7)->value, "5,000円〜");
    ASSERT_NE(venues.Cell(2, 8), nullptr);  // an emptied value still shows its fill
    EXPECT_EQ(venues.Cell(2, 8)->fill, "FFFFEB9C");
    EXPECT_EQ(venues.Cell(2, 8)->value, "");
    EXPECT_EQ(venues.Cell(2, 1)->fill, "-");
    // kv2 has no changed columns, so its empty column 7 has no cell at all.
    EXPECT_EQ(venues.Cell(3, 7), nullptr);

    const DumpedSheet& changes = dump.sheets[2];
    EXPECT_EQ(changes.Value(1, 2), "式場コード");
    EXPECT_TRUE(changes.Cell(1, 2)->bold);
    EXPECT_EQ(changes.Value(2, 5), "5,000円〜");
    EXPECT_EQ(changes.Value(3, 1), "掲載終了");
    EXPECT_EQ(changes.Columns(), 5);
    EXPECT_EQ(changes.filter, "A1:E3");
    EXPECT_EQ(changes.frozen, "A2");
}

TEST(WorkbookWriter, KeepsItsScratchFilesInAPrivateFolderAndLeavesNone) {
    TempFolder folder;
    TempFolder tmp;
    // Points the writer's scratch space at an empty folder, so every entry found there is the
    // writer's own.
    const test::ScopedEnvironment tmpdir("TMPDIR", tmp.Path().c_str());
    {
        WorkbookWriter writer((folder / "venues.xlsx").string());
        writer.WriteHeader();
        writer.WriteRow(Row({"kv1"}));
        std::vector<std::filesystem::path> made;
        for (const auto& entry : std::filesystem::directory_iterator(tmp.Path()))
            made.push_back(entry.path());
        ASSERT_EQ(made.size(), 1u);
        struct stat info {};
        ASSERT_EQ(::stat(made[0].c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // Only the owner may read, write or enter the scratch folder.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_TRUE(writer.Close());
    }
    // After Close and destruction nothing is left behind, not even the folder.
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));
}

TEST(WorkbookWriter, ReportsWhatItCannotWrite) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "locked");
    std::filesystem::permissions(
        folder / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Permission bits do not stop root, so this check would not fail for root.
    if (::geteuid() != 0) {
        const WorkbookWriter unwritable((folder / "locked" / "venues.xlsx").string());
        EXPECT_FALSE(unwritable.IsOpen());
    }
    const WorkbookWriter noFolder((folder / "missing" / "venues.xlsx").string());
    EXPECT_FALSE(noFolder.IsOpen());

    // A full disk under the workbook itself.
    WorkbookWriter full("/dev/full");
    ASSERT_TRUE(full.IsOpen());
    full.WriteHeader();
    EXPECT_TRUE(full.WriteRow(Row({"kv1"})));
    // Rows go to scratch files first, so writing the workbook to /dev/full happens only in Close,
    // and Close is the call that fails.
    EXPECT_FALSE(full.Close());
}

// A full scratch disk (a file size limit stands in for it) fails the row that does not fit
// and every write after it, and the workbook is not put together.
TEST(WorkbookWriter, StopsAtAFullScratchDisk) {
    // Runs in a child process, so the file size limit and the ignored signal never reach the test
    // process.
    TempFolder folder;
    const auto path = folder / "venues.xlsx";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        WorkbookWriter writer(path.string());
        // 64 KiB, set after construction so that only writes made after the writer opened run into
        // it. 4,000-byte rows reach it well before the hundredth row.
        const rlimit limit{64 << 10, 64 << 10};
        setrlimit(RLIMIT_FSIZE, &limit);
        writer.WriteHeader();
        int written = 0;
        while (written < 100 && writer.WriteRow(Row({std::string(4000, 'x')})))
            ++written;
        // Once one row has failed, Failed stays set, a later small row is refused, and Close
        // reports failure.
        const bool reported = writer.Failed() && !writer.WriteRow(Row({"y"})) && !writer.Close();
        // _exit leaves the child without running the test framework's teardown. Exit code 0 means
        // the loop stopped somewhere between the first row and the hundredth, with every failure
        // reported.
        _exit(reported && written > 0 && written < 100 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(RunInformation, SaysWhereTheDataCameFromAndWhetherItIsWhole) {
    RunFacts facts;
    facts.siteRoot = "https://venues.example.jp";
    facts.started = std::chrono::system_clock::from_time_t(0);
    facts.ended = facts.started + std::chrono::hours(2);
    // Ticked areas are listed in index order: 0 and 12 give 北海道、東京都.
    facts.areaTicked[0] = facts.areaTicked[12] = true;
    facts.categoryTicked[1] = true;
    facts.outcome.rowsWritten = 120;
    facts.outcome.failedPages = 2;
    // Incomplete areas are printed in the order given, not in index order, so 東京都 comes before
    // 北海道. A shortfall shows its two counts as 50件中20件.
    facts.outcome.incompleteAreas = {
        {12, IncompleteArea::Reason::Shortfall, 50, 20},
        {0, IncompleteArea::Reason::ListNotFetched, 0, 0},
    };
    facts.programVersion = "1.2.3";
    std::vector<InformationLine> lines;
    {
        const test::ScopedEnvironment tz("TZ", "Asia/Tokyo");
        tzset();
        // Times are formatted in the zone TZ names: the epoch becomes 09:00 +0900 in Asia/Tokyo.
        // tzset runs again once the scope restores TZ.
        lines = RunInformationLines(facts);
    }
    tzset();
    const auto value = [&](std::string_view what) {
        for (const auto& [label, text] : lines) {
            if (label == what) return text;
        }
        return std::string("(missing)");
    };
    EXPECT_EQ(value("接続先"), "https://venues.example.jp");
    EXPECT_EQ(value("開始日時"), "1970-01-01 09:00:00 +0900");
    EXPECT_EQ(value("終了日時"), "1970-01-01 11:00:00 +0900");
    // With failed pages and incomplete areas both set, the state reads 一部未取得.
    EXPECT_EQ(value("状態"), "一部未取得");
    EXPECT_EQ(value("選択した都道府県"), "北海道、東京都");
    EXPECT_EQ(value("選択した式場の形式・条件"), std::string(kCategoryNames[1]));
    EXPECT_EQ(value("取得した式場数"), "120");
    EXPECT_EQ(value("取得できなかったページ数"), "2");
    EXPECT_EQ(value("全件を取得できなかった都道府県"),
              "東京都（50件中20件）、北海道（検索結果を取得できず）");
    EXPECT_EQ(value("プログラム"), "Kavrin 1.2.3");
    // With no comparison set, the changes line reads 比べていません.
    EXPECT_EQ(value("前回の実行からの変更"), "比べていません");

    // A stopped run never says that every prefecture was read.
    facts.outcome.failedPages = 0;
    // With every failure cleared, the stop alone decides both the state and the incomplete-areas
    // line.
    facts.outcome.incompleteAreas.clear();
    facts.outcome.terminated = true;
    lines = RunInformationLines(facts);
    EXPECT_EQ(value("状態"), "中断");
    EXPECT_EQ(value("全件を取得できなかった都道府県"), "中断した都道府県とそれ以降の都道府県");
}

// A CSV base changes the line's label itself. Counts appear only when above zero, in the order
// new, ended, changed, unconfirmed, and inOutput adds the name of the 変更 sheet.
TEST(RunInformation, SaysWhatChangedSinceTheEarlierRun) {
    using Result = ComparisonOutcome::Result;
    const auto comparison = [](Result result, ChangeCounts counts = {}) {
        ComparisonOutcome outcome;
        outcome.result = result;
        outcome.counts = counts;
        return outcome;
    };
    struct Case {
        ComparisonOutcome comparison;
        std::string what, text;
    };
    ComparisonOutcome inWorkbook = comparison(Result::Written, {12, 3, 40, 0});
    inWorkbook.inOutput = true;
    ComparisonOutcome csvBase = comparison(Result::NoChanges);
    csvBase.csvBase = true;
    const Case cases[] = {
        {inWorkbook, "前回の実行からの変更",
         "新規 12件、掲載終了 3件、変更 40件（シート「変更」）"},
        {comparison(Result::Written, {0, 0, 1, 2}), "前回の実行からの変更", "変更 1件、未確認 2件"},
        {csvBase, "以前のCSVファイルからの変更", "変更なし"},
        {comparison(Result::NothingToCompare), "前回の実行からの変更", "比べる前回の実行なし"},
        {comparison(Result::OtherScope), "前回の実行からの変更",
         "前回の実行と接続先または形式・条件が違うため、比べていません"},
    };
    for (const Case& c : cases) {
        RunFacts facts;
        facts.outcome.comparison = c.comparison;
        const auto lines = RunInformationLines(facts);
        // Looks up the line by its label, the first member of each pair.
        const auto line = std::ranges::find(lines, c.what, &InformationLine::first);
        ASSERT_NE(line, lines.end()) << c.text;
        EXPECT_EQ(line->second, c.text);
    }
}

}  // namespace
}  // namespace kavrin
