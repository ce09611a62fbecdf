/*
 * Tests how a new run's venues are compared with an earlier run to yield added, gone, changed and
 * unconfirmed venues. A base comes from an earlier run's record (RecordBase) or an earlier CSV
 * file (CsvBase). ChangeFinder takes the base, the new run's areas and the value form, then is fed
 * each row with its record line. Finish is then told which areas were listed in full, and Changes
 * is read last. Seen turns each change back into UTF-8 so one expected table serves every form.
 * The last tests cover CsvBase's rejection reasons and the changes file's name and CSV text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text/Utf8ToAnsi.h"
#include "common/text/Utf8ToSjisText.h"
#include "crawl/CsvRow.h"
#include "crawl/changes/ChangeFinder.h"
#include "crawl/changes/ChangesFile.h"
#include "crawl/changes/CsvBase.h"
#include "crawl/changes/RecordBase.h"
#include "tests/record/RecordFixture.h"

namespace kavrin {
namespace {

using test::kOsaka;
using test::kTokyo;
using test::ReadRecord;
using test::RecordBuilder;

// A change as the test reads it: UTF-8 texts, the column by its index.
struct Seen {
    ChangeKind kind;
    std::string code, name;
    // Field index of the changed value, or -1 where the change concerns the whole venue, as
    // kExpected shows.
    int column;
    std::string before, after;
    // Defaulted equality lets EXPECT_EQ compare whole vectors of changes.
    bool operator==(const Seen&) const = default;
};

// Lets gtest print both sides of a failed vector comparison.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << static_cast<int>(s.kind) << " " << s.code << " " << s.name << " " << s.column
               << " [" << s.before << "] -> [" << s.after << "]";
}

std::vector<Seen> Read(const std::vector<Change>& changes, ValueForm form) {
    // Only Shift_JIS CSV values are converted back; UTF-8 CSV and cell values are already UTF-8.
    const auto utf8 = [form](const std::string& s) {
        return form == ValueForm::ShiftJisCsv ? AnsiToUtf8(s) : s;
    };
    std::vector<Seen> seen;
    for (const Change& c : changes)
        seen.push_back(
            {c.kind, utf8(c.code), utf8(c.name), c.column, utf8(c.before), utf8(c.after)});
    return seen;
}

// The changes a run makes over its record's rows, each compared as the run writes it (with the
// line its record holds, as a row just recorded is).
std::vector<Change> CompareWithRecord(const ComparisonBase& base, const RecordedRun& now,
                                      ValueForm form) {
    ChangeFinder finder(base, now.Settings().areas, form);
    // Each recorded row is fed with its venue row and its record line, the way a row just recorded
    // is.
    now.ForEachRow([&](const RecordedArea&, const ListEntry&, int, const RecordedRow& row) {
        finder.AddVenue(*now.RowOf(row), now.LineOf(row));
    });
    // An area counts as read in full only if the run recorded it and its list was read entirely.
    // Going by kExpected, Osaka's unfetched list makes e and f unconfirmed rather than gone.
    finder.Finish([&now](int area) {
        const RecordedArea* recorded = now.FindArea(area);
        return recorded != nullptr && recorded->ListReadInFull();
    });
    return finder.Changes();
}

VenueRow Venue(int area, std::string_view code, std::string_view name,
               std::string_view price = "&yen;30,000～") {
    VenueRow row = test::Venue(area, code, name, price);
    // The address is set per area in Shift_JIS text, so rows of one area compare equal across
    // runs.
    row.fields[kFieldAddress] =
        Utf8ToSjisText(area == kTokyo ? "東京都中央区銀座" : "大阪府大阪市北区");
    return row;
}

// Clears every field except the first and the last, the way a venue whose pages failed is
// recorded.
VenueRow Failed(VenueRow row) {
    for (std::size_t i = 1; i + 1 < kVenueFieldCount; ++i)
        row.fields[i].clear();
    row.pagesFailed = true;
    return row;
}

// The earlier run: Tokyo a-d (c's page failed), Osaka e and f.
std::string EarlierRecord() {
    return RecordBuilder()
        .Area(kTokyo, {Venue(kTokyo, "a", "迎賓館"), Venue(kTokyo, "b", "ホテル"),
                       Failed(Venue(kTokyo, "c", "チャペル")), Venue(kTokyo, "d", "ハウス")})
        .Area(kOsaka, {Venue(kOsaka, "e", "クルーズ"), Venue(kOsaka, "f", "ガーデン")})
        .Add(RunEnd{false})
        .Text();
}

// The new run: a changed (name to a formula, price), b gone, c read now, d's page failed, g new;
// Osaka's list could not be fetched.
std::string NewRecord() {
    return RecordBuilder()
        .Area(kTokyo,
              {Venue(kTokyo, "a", "=迎賓館", "&yen;40,000～"), Venue(kTokyo, "c", "チャペル"),
               Failed(Venue(kTokyo, "d", "")), Venue(kTokyo, "g", "レストラン")})
        .Add(test::ListOf(kOsaka, {}, ListResult::NotFetched))
        .Add(RunEnd{false})
        .Text();
}

// Tokyo changes come in row order, then gone venues, then Osaka's. In CSV forms a's name gets a
// leading apostrophe because it starts with =, and &yen; is read as ¥. c, read now after failing
// before, brings no change. d, failing now, is unconfirmed under its earlier name.
const std::vector<Seen> kExpected = {
    {ChangeKind::Changed, "a", "'=迎賓館", kFieldName, "迎賓館", "'=迎賓館"},
    {ChangeKind::Changed, "a", "'=迎賓館", 6, "¥30,000～", "¥40,000～"},
    {ChangeKind::Unconfirmed, "d", "ハウス", -1, "", ""},
    {ChangeKind::Added, "g", "レストラン", -1, "", ""},
    {ChangeKind::Gone, "b", "ホテル", -1, "", ""},
    {ChangeKind::Unconfirmed, "e", "クルーズ", -1, "", ""},
    {ChangeKind::Unconfirmed, "f", "ガーデン", -1, "", ""},
};

TEST(ChangeFinder, FindsNewGoneChangedAndUnconfirmedVenues) {
    const RecordedRun now = ReadRecord(NewRecord());
    const RecordBase base(ReadRecord(EarlierRecord()), ValueForm::Utf8Csv);
    const auto changes = CompareWithRecord(base, now, ValueForm::Utf8Csv);
    EXPECT_EQ(Read(changes, ValueForm::Utf8Csv), kExpected);
    const ChangeCounts counts = CountChanges(changes);
    EXPECT_EQ(counts.added, 1);
    EXPECT_EQ(counts.gone, 1);
    // Two changes for one venue, a's name and price, each counted separately.
    EXPECT_EQ(counts.changed, 2);
    EXPECT_EQ(counts.unconfirmed, 3);

    // In Shift_JIS the values are those of the Shift_JIS file (the yen sign is its 0x5C).
    const RecordBase sjisBase(ReadRecord(EarlierRecord()), ValueForm::ShiftJisCsv);
    const auto sjis = CompareWithRecord(sjisBase, now, ValueForm::ShiftJisCsv);
    ASSERT_EQ(sjis.size(), kExpected.size());
    EXPECT_EQ(sjis[1].before,
              "\x5C"
              "30,000" +
                  Utf8ToAnsi("～"));

    // A workbook's cells are text: no formula guard.
    const RecordBase cellBase(ReadRecord(EarlierRecord()), ValueForm::Cell);
    // For cells the name keeps its = and the price reads as the UTF-8 yen sign, unlike the
    // Shift_JIS byte above.
    const auto cells = Read(CompareWithRecord(cellBase, now, ValueForm::Cell), ValueForm::Cell);
    ASSERT_EQ(cells.size(), kExpected.size());
    EXPECT_EQ(cells[0],
              (Seen{ChangeKind::Changed, "a", "=迎賓館", kFieldName, "迎賓館", "=迎賓館"}));
    EXPECT_EQ(cells[1].before, "¥30,000～");
}

// A run of three venues read in full (a CSV file guards b's name from being a formula).
std::string CompleteRecord() {
    return RecordBuilder()
        .Area(kTokyo, {Venue(kTokyo, "a", "迎賓館"), Venue(kTokyo, "b", "=ホテル")})
        .Area(kOsaka, {Venue(kOsaka, "e", "クルーズ")})
        .Add(RunEnd{true})
        .Text();
}

TEST(ChangeFinder, SameRunsMakeNoChanges) {
    const RecordedRun now = ReadRecord(CompleteRecord());
    const RecordBase base(ReadRecord(CompleteRecord()), ValueForm::ShiftJisCsv);
    EXPECT_TRUE(CompareWithRecord(base, now, ValueForm::ShiftJisCsv).empty());
    // Also venue by venue, without the record lines: one "---" more is no change the output
    // shows.
    ChangeFinder finder(base, {kTokyo, kOsaka}, ValueForm::ShiftJisCsv);
    VenueRow a = Venue(kTokyo, "a", "迎賓館");
    a.fields[9] = SjisText("---");
    // AddVenue without a record line returns this venue's changes directly; empty means the extra
    // --- is not reported.
    EXPECT_TRUE(finder.AddVenue(a).empty());
}

// Venues the earlier run could not have listed are not new; venues of prefectures the new run
// did not tick are not gone.
TEST(ChangeFinder, ComparesOnlyWhatBothRunsCouldList) {
    // The earlier run ticked Tokyo and Okinawa, and Okinawa's list fell short. The new run ticks
    // Osaka and Okinawa. So Tokyo's a is not gone, Osaka's e is not new, and Okinawa's o is not
    // new either.
    const std::string earlier = RecordBuilder(test::Settings({kTokyo, test::kOkinawa}))
                                    .Area(kTokyo, {Venue(kTokyo, "a", "迎賓館")})
                                    .Add(test::ListOf(test::kOkinawa, {}, ListResult::Shortfall))
                                    .Add(AreaDone{test::kOkinawa})
                                    .Add(RunEnd{false})
                                    .Text();
    const std::string now = RecordBuilder(test::Settings({kOsaka, test::kOkinawa}))
                                .Area(kOsaka, {Venue(kOsaka, "e", "クルーズ")})
                                .Area(test::kOkinawa, {Venue(test::kOkinawa, "o", "リゾート")})
                                .Add(RunEnd{true})
                                .Text();
    const RecordBase base(ReadRecord(earlier), ValueForm::ShiftJisCsv);
    EXPECT_TRUE(CompareWithRecord(base, ReadRecord(now), ValueForm::ShiftJisCsv).empty());
}

// The same run's CSV file, in either encoding, is the same base as its record, whatever the
// output compared for: a Shift_JIS file's byte 0x5C is the yen sign in UTF-8 too.
TEST(CsvBase, AnEarlierCsvFileComparesLikeItsRecord) {
    const std::string earlier = CompleteRecord();
    const RecordedRun now = ReadRecord(RecordBuilder()
                                           .Area(kTokyo, {Venue(kTokyo, "a", "迎賓館", "&yen;1～"),
                                                          Venue(kTokyo, "g", "レストラン")})
                                           .Add(test::ListOf(kOsaka, {}, ListResult::NotFetched))
                                           .Add(RunEnd{false})
                                           .Text());
    const RecordedRun earlierRun = ReadRecord(earlier);
    for (const CsvEncoding file : {CsvEncoding::ShiftJis, CsvEncoding::Utf8}) {
        // A UTF-8 file starts with the byte order mark and a converted header; a Shift_JIS file
        // uses the header as CsvHeaderLine gives it.
        std::string csv = file == CsvEncoding::Utf8 ? "\xEF\xBB\xBF" + AnsiToUtf8(CsvHeaderLine())
                                                    : CsvHeaderLine();
        csv += "\r\n";
        earlierRun.ForEachRow(
            [&](const RecordedArea&, const ListEntry&, int, const RecordedRow& row) {
                const auto venue = earlierRun.RowOf(row);
                csv += FormatCsvRow(venue->fields, venue->kind, file) + "\r\n";
            });
        CsvBaseProblem problem;
        const auto csvBase = CsvBase::FromBytes(csv, problem);
        ASSERT_TRUE(csvBase.has_value());
        // The base's form follows the file's encoding, while comparisons below run for every
        // output form.
        EXPECT_EQ(csvBase->Form(), ValueFormOf(file));
        for (const ValueForm output :
             {ValueForm::ShiftJisCsv, ValueForm::Utf8Csv, ValueForm::Cell}) {
            const RecordBase recordBase(ReadRecord(earlier), output);
            const auto fromFile = Read(CompareWithRecord(*csvBase, now, output), output);
            const auto fromRecord = Read(CompareWithRecord(recordBase, now, output), output);
            EXPECT_EQ(fromFile, fromRecord)
                << "file " << static_cast<int>(file) << " output " << static_cast<int>(output);
        }
    }
    const RecordBase recordBase(ReadRecord(earlier), ValueForm::ShiftJisCsv);
    // Only a's price differs: g is added, b is gone, and Osaka's unfetched list leaves e
    // unconfirmed, so exactly one change.
    EXPECT_EQ(CountChanges(CompareWithRecord(recordBase, now, ValueForm::ShiftJisCsv)).changed, 1);
}

TEST(CsvBase, ReadsOnlyKavrinsCsvFiles) {
    const std::string header = CsvHeaderLine() + "\r\n";
    const std::string row = FormatCsvRow(VenueFields{}) + "\r\n";
    struct Case {
        std::string name, bytes;
        CsvBaseProblem::Reason reason;
        std::size_t line;
    };
    const Case cases[] = {
        {"another header", "\"code\",\"name\"\r\n", CsvBaseProblem::Reason::NotKavrins, 1},
        {"UTF-8 without BOM", AnsiToUtf8(header), CsvBaseProblem::Reason::NotKavrins, 1},
        {"27 fields", header + row + row.substr(3), CsvBaseProblem::Reason::Malformed, 3},
        {"open quote", header + "\"a", CsvBaseProblem::Reason::Malformed, 2},
    };
    for (const Case& c : cases) {
        CsvBaseProblem problem;
        EXPECT_FALSE(CsvBase::FromBytes(c.bytes, problem).has_value()) << c.name;
        EXPECT_EQ(problem.reason, c.reason) << c.name;
        EXPECT_EQ(problem.line, c.line) << c.name;
    }
    CsvBaseProblem problem;
    // A header with no rows is still accepted as a base.
    EXPECT_TRUE(CsvBase::FromBytes(header, problem).has_value());
    // /dev/null is rejected with EINVAL, as the assertion after it checks.
    EXPECT_FALSE(CsvBase::Read("/dev/null", problem).has_value());  // no regular file
    EXPECT_EQ(problem.error, EINVAL);
}

TEST(ChangesFile, IsACsvFileLikeTheOutput) {
    // _変更 is inserted before the final .csv only, e.g. liste.txt.csv gives liste.txt_変更.csv.
    EXPECT_EQ(ChangesFilePath("/data/venues.csv"), "/data/venues_変更.csv");
    EXPECT_EQ(ChangesFilePath("liste.txt.csv"), "liste.txt_変更.csv");

    std::vector<Change> changes(2);
    changes[0] = {ChangeKind::Changed, "a", "'=x", "銀座", 6, "1", "say \"2\""};
    changes[1] = {ChangeKind::Gone, "b", "ホテル", "", -1, "", ""};
    // Column 6 shows as 料理料金, and embedded quotes are doubled as in any CSV field. A gone venue
    // leaves its area, field and values empty.
    const std::string utf8 =
        "\xEF\xBB\xBF\"区分\",\"式場コード\",\"式場名称\",\"エリア\",\"項目\",\"変更前\","
        "\"変更後\"\r\n"
        "\"変更\",\"a\",\"'=x\",\"銀座\",\"料理料金\",\"1\",\"say \"\"2\"\"\"\r\n"
        "\"掲載終了\",\"b\",\"ホテル\",\"\",\"\",\"\",\"\"\r\n";
    EXPECT_EQ(ChangesFileText(changes, CsvEncoding::Utf8), utf8);
    // For Shift_JIS output the values must already be Shift_JIS. The expected text is the UTF-8
    // text without its byte order mark, converted.
    changes[1].name = Utf8ToAnsi("ホテル");
    changes[0].area = Utf8ToAnsi("銀座");
    EXPECT_EQ(ChangesFileText(changes, CsvEncoding::ShiftJis), Utf8ToAnsi(utf8.substr(3)));
}

}  // namespace
}  // namespace kavrin
