/*
 * Tests CSV output. FormatCsvRow and FinishCsvField are checked for quoting, the venue-row
 * clean-up of triple dashes and the yen entity, dropping a trailing lone lead byte and guarding
 * against spreadsheet formulas, in both Shift_JIS and UTF-8. A strict local parser then confirms
 * that every hostile value still yields a well-formed 28-field line. CsvWriterTest covers the file
 * side: CRLF line ends, rows on disk as soon as written, the UTF-8 byte order mark, refusal of
 * links, FIFOs and devices, and a size limit in a child process showing a failed write leaves only
 * whole rows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include "common/text/ShiftJis.h"
#include "common/text/Utf8ToAnsi.h"
#include "crawl/CsvRow.h"
#include "crawl/CsvWriter.h"
#include "crawl/VenueRecord.h"

namespace kavrin {
namespace {

// Builds the expected row with the given first field and 27 empty ones, each quoted, with no line
// end.
std::string Quoted28(const std::string& first = "") {
    std::string row = "\"" + first + "\"";
    for (int i = 1; i < 28; ++i)
        row += ",\"\"";
    return row;
}

TEST(CsvRow, QuotesEveryFieldAndDoublesQuotesInside) {
    VenueFields fields;
    // An untouched VenueFields formats as 28 empty quoted fields.
    EXPECT_EQ(FormatCsvRow(fields), Quoted28());
    fields[1] = SjisText("x");
    // The first 8 characters cover empty field 0, a comma, field 1, a comma and the opening quote
    // of field 2.
    EXPECT_EQ(FormatCsvRow(fields).substr(0, 8), "\"\",\"x\",\"");
    ClearVenueFields(fields);
    fields[0] = SjisText("say \"hi\", ok");
    EXPECT_EQ(FormatCsvRow(fields), Quoted28("say \"\"hi\"\", ok"));
    fields[0] = SjisText(Utf8ToAnsi("ソ\""));  // 0x83 0x5C then a quote: the quote is still doubled
    EXPECT_EQ(FormatCsvRow(fields), Quoted28("\x83\x5C\"\""));
}

TEST(CsvRow, HeaderHasTheTitlesInShiftJis) {
    EXPECT_EQ(AnsiToUtf8(CsvHeaderLine()),
              "\"式場コード\",\"式場名称\",\"エリア\",\"形式\",\"特徴\",\"挙式スタイル\","
              "\"料理料金\",\"飲物料金\","
              "\"収容人数\",\"持込料金\",\"設備\",\"宿泊施設\",\"二次会\",\"送迎\",\"支払方法\","
              "\"その他\",\"所在地\","
              "\"アクセス\",\"電話番号\",\"FAX番号\",\"問合せ受付時間\",\"営業時間／定休日\","
              "\"利用可能時間\",\"担当\","
              "\"予約\",\"駐車場\",\"その他の情報\",\"ページURL\"");
    EXPECT_EQ(CsvHeaderLine().substr(0, 5), "\"\x8E\xAE\x8F\xEA");  // Shift_JIS bytes
}

struct FieldCase {
    RowKind kind;
    std::string field, expected;
};

// Labels a failing case: printable ASCII bytes stay as they are and every other byte becomes \xNN,
// so raw Shift_JIS shows readably in test output.
std::string Describe(const FieldCase& c) {
    std::string hex;
    for (const unsigned char b : c.field) {
        static const char digits[] = "0123456789ABCDEF";
        hex += b >= 0x20 && b < 0x7F ? std::string(1, static_cast<char>(b))
                                     : std::string("\\x") + digits[b >> 4] + digits[b & 15];
    }
    return (c.kind == RowKind::Venue ? "venue row: " : "listed row: ") + hex;
}

TEST(CsvRow, VenueRowsRemoveTripleDashesThenReplaceTheYenEntity) {
    // Triple dashes go first, so "&y---en;" becomes "&yen;" and only then a backslash. The entity
    // matches in any letter case, and "----" loses only its first three dashes. Listed rows skip
    // both steps.
    const FieldCase cases[] = {
        {RowKind::Venue, "---", ""},
        {RowKind::Venue, "----", "-"},
        {RowKind::Venue, "1,000&yen;", "1,000\\"},
        {RowKind::Venue, "&YEN;&Yen;&yEN;", "\\\\\\"},
        {RowKind::Venue, "&y---en;", "\\"},
        {RowKind::Venue, "http://x/---/", "http://x//"},
        {RowKind::Listed, "a---", "a---"},
        {RowKind::Listed, "1&yen;", "1&yen;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FinishCsvField(SjisText(c.field), c.kind, CsvEncoding::ShiftJis), c.expected)
            << Describe(c);
}

TEST(CsvRow, DropsALoneLeadByteAtTheEndOfAField) {
    // Lead and trail bytes pair from the start of the field, so of three lead bytes the first two
    // form one character and only the third is dropped. A lead byte also claims the byte after it,
    // so that byte cannot begin the venue-row patterns.
    const FieldCase cases[] = {
        {RowKind::Listed, "\x82", ""},
        {RowKind::Listed, "ab\x82", "ab"},
        {RowKind::Listed, "\x82\x82\x82", "\x82\x82"},  // the first two pair
        {RowKind::Listed, "\x82\x82", "\x82\x82"},
        {RowKind::Listed, "\x83\x5C", "\x83\x5C"},  // a whole character
        {RowKind::Listed, "\xB1", "\xB1"},          // half-width katakana is one byte
        {RowKind::Listed, "\x82\"", "\x82\""},      // the lead byte takes the quote
        {RowKind::Venue, "ab\x82", "ab"},
        {RowKind::Venue, "\x82---", "\x82---"},      // the lead byte takes a dash: no "---"
        {RowKind::Venue, "\x82&yen;", "\x82&yen;"},  // nor "&yen;"
    };
    for (const auto& c : cases)
        EXPECT_EQ(FinishCsvField(SjisText(c.field), c.kind, CsvEncoding::ShiftJis), c.expected)
            << Describe(c);
}

TEST(CsvRow, PutsAnApostropheBeforeWhatASpreadsheetWouldRun) {
    // The apostrophe goes before a leading = or @, or a + or - followed by anything but an ASCII
    // digit; a lone sign, or a sign before a digit, stays. Guarding runs after the venue clean-up
    // and lone-byte drop, so "-----" first becomes "--" and then gets the apostrophe.
    const FieldCase cases[] = {
        {RowKind::Listed, "=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
        {RowKind::Listed, "@SUM(A1)", "'@SUM(A1)"},
        {RowKind::Listed, "+A1", "'+A1"},
        {RowKind::Listed, "-A1", "'-A1"},
        {RowKind::Listed, "- 1", "'- 1"},
        {RowKind::Listed, "+\x82\x4F", "'+\x82\x4F"},  // a full-width digit is no digit
        {RowKind::Listed, "+81-3-1234", "+81-3-1234"},
        {RowKind::Listed, "-1", "-1"},
        {RowKind::Listed, "-", "-"},
        {RowKind::Listed, "+", "+"},
        {RowKind::Listed, " =1", " =1"},
        {RowKind::Listed, "a=1", "a=1"},
        {RowKind::Listed, "", ""},
        {RowKind::Venue, "---=HYPERLINK(1)", "'=HYPERLINK(1)"},
        {RowKind::Venue, "-----", "'--"},
        {RowKind::Venue, "&yen;=1", "\\=1"},
        {RowKind::Venue, "-\x82", "-"},  // the lone lead byte goes first
    };
    for (const auto& c : cases)
        EXPECT_EQ(FinishCsvField(SjisText(c.field), c.kind, CsvEncoding::ShiftJis), c.expected)
            << Describe(c);
}

TEST(CsvRow, Utf8FieldsGetTheYenSignAndTheSameGuards) {
    // In UTF-8 output the entity becomes the yen sign while a literal backslash stays. A lead byte
    // before a quote is shown turning into a question mark, with the quote kept.
    const FieldCase cases[] = {
        {RowKind::Venue, Utf8ToAnsi("あ---5,000&yen;\\"), "あ5,000¥\\"},
        {RowKind::Venue, "=1&yen;", "'=1¥"},
        {RowKind::Listed, "1&yen;\\", "1&yen;\\"},
        {RowKind::Listed, "ab\x82", "ab"},
        {RowKind::Listed, "\x82\"", "?\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FinishCsvField(SjisText(c.field), c.kind, CsvEncoding::Utf8), c.expected)
            << Describe(c);
}

// Reads one CSV line as RFC 4180 does, taking Shift_JIS characters whole where a lead byte
// has a trail byte after it (as a spreadsheet reading code page 932 does); nullopt when
// the line is not well formed.
std::optional<std::vector<std::string>> ParseCsvLine(std::string_view line, bool shiftJis) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (true) {
        // Every field must open with a quote, so an empty line or an unquoted field is rejected.
        if (i >= line.size() || line[i] != '"') return std::nullopt;
        ++i;
        std::string field;
        while (true) {
            // Running out of input inside a field means an unclosed quote.
            if (i >= line.size()) return std::nullopt;
            // A two-byte character is taken before quote handling, so its trail byte is never read
            // as a quote or comma.
            if (shiftJis && IsLeadByte(line[i]) && i + 1 < line.size() &&
                IsTrailByte(line[i + 1])) {
                field.append(line.substr(i, 2));
                i += 2;
            } else if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                i += 2;
            } else if (line[i] == '"') {
                ++i;
                break;
            } else {
                field += line[i++];
            }
        }
        fields.push_back(field);
        // The line must end right after a closing quote, and anything but a comma there makes it
        // malformed.
        if (i == line.size()) return fields;
        if (line[i] != ',') return std::nullopt;
        ++i;
    }
}

TEST(CsvRow, HostileFieldsStillGiveTwentyEightFieldsInBothEncodings) {
    // Each value fills all 28 fields for every row kind and encoding. The row must parse under its
    // encoding's byte rules and give kVenueFieldCount fields.
    const std::vector<std::string> hostile = {
        "\x82", "a\x82",        "\x82\"",           "\"\x82",    "x\",\"",    "\x82---",
        "=1",   "\x81\x81\x81", Utf8ToAnsi("ソ\""), "&yen;\x82", "\x82&yen;", "\"\"\"",
        ",",    "\xFC",         "\x9F\x7F",
    };
    for (const auto kind : {RowKind::Listed, RowKind::Venue}) {
        for (const auto encoding : {CsvEncoding::ShiftJis, CsvEncoding::Utf8}) {
            for (const std::string& value : hostile) {
                VenueFields fields;
                for (auto& field : fields)
                    field = SjisText(value);
                const std::string row = FormatCsvRow(fields, kind, encoding);
                const auto parsed = ParseCsvLine(row, encoding == CsvEncoding::ShiftJis);
                ASSERT_TRUE(parsed.has_value()) << Describe({kind, value, ""});
                EXPECT_EQ(parsed->size(), kVenueFieldCount) << Describe({kind, value, ""});
            }
        }
    }
}

class CsvWriterTest : public testing::Test {
protected:
    // One folder per process, created before and removed after each test.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kavrin-csv-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Read(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

VenueFields OneField(std::string value) {
    VenueFields fields;
    fields[0] = SjisText(std::move(value));
    return fields;
}

std::string Row(const std::string& first) {
    // Expected data line; the writer ends every row with CRLF.
    return Quoted28(first) + "\r\n";
}

TEST_F(CsvWriterTest, EndsEveryLineInCrLfAndCleansUpVenueRowsOnly) {
    const auto path = dir / "a.csv";
    CsvWriter writer(path.string(), CsvEncoding::ShiftJis);
    ASSERT_TRUE(writer.IsOpen());
    writer.WriteHeader();
    EXPECT_TRUE(writer.WriteRow(OneField("x---&yen;"), RowKind::Listed));
    EXPECT_TRUE(writer.WriteRow(OneField("x---&yen;"), RowKind::Venue));
    EXPECT_TRUE(writer.Close());
    // The listed row keeps its text, while the venue row is cleaned up to x and a backslash.
    EXPECT_EQ(Read(path), CsvHeaderLine() + "\r\n" + Row("x---&yen;") + Row("x\\"));
}

TEST_F(CsvWriterTest, EveryRowIsInTheFileAsSoonAsItIsWritten) {
    const auto path = dir / "flushed.csv";
    CsvWriter writer(path.string(), CsvEncoding::ShiftJis);
    writer.WriteHeader();
    writer.WriteRow(OneField("a"), RowKind::Listed);
    // Checked before Close, so each row must already be flushed to the file.
    EXPECT_EQ(Read(path), CsvHeaderLine() + "\r\n" + Row("a"));
    writer.WriteRow(OneField("b"), RowKind::Venue);
    EXPECT_EQ(Read(path), CsvHeaderLine() + "\r\n" + Row("a") + Row("b"));
}

TEST_F(CsvWriterTest, WritesUtf8WithAByteOrderMarkAndTheYenSign) {
    const auto path = dir / "u.csv";
    CsvWriter writer(path.string(), CsvEncoding::Utf8);
    writer.WriteHeader();
    writer.WriteRow(OneField(Utf8ToAnsi("あ---5,000&yen;\\")), RowKind::Venue);
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(Read(path),
              "\xEF\xBB\xBF" + AnsiToUtf8(CsvHeaderLine()) + "\r\n" + Row("あ5,000¥\\"));
}

TEST_F(CsvWriterTest, TellsWhenTheFileCannotBeCreatedOrWritten) {
    // The folder "no" is never created, so opening fails.
    CsvWriter missingFolder((dir / "no" / "such.csv").string(), CsvEncoding::ShiftJis);
    EXPECT_FALSE(missingFolder.IsOpen());
    EXPECT_FALSE(missingFolder.WriteRow(OneField("x"), RowKind::Listed));  // harmless
    EXPECT_FALSE(missingFolder.Close());
}

// The file's name sits in a folder others may write to: whatever they put there in place of a
// regular file is neither followed, nor opened, nor emptied (a FIFO would block a plain open).
TEST_F(CsvWriterTest, OpensOnlyARegularFileAndNeverThroughALink) {
    const auto victim = dir / "victim.txt";
    { std::ofstream(victim) << "keep"; }
    const auto link = dir / "link.csv";
    std::filesystem::create_symlink(victim, link);
    const auto fifo = dir / "fifo.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // A link, a FIFO and a character device must each be refused; the victim's unchanged content
    // shows the link was neither followed nor truncated.
    for (const auto& path : {link, fifo, std::filesystem::path("/dev/full")}) {
        CsvWriter writer(path.string(), CsvEncoding::ShiftJis);
        EXPECT_FALSE(writer.IsOpen()) << path;
    }
    EXPECT_EQ(Read(victim), "keep");
}

// A disk that fills up part-way through a row: the file keeps the complete rows only.
TEST_F(CsvWriterTest, AFailedWriteLeavesNoPartOfItsRow) {
    const auto path = dir / "limited.csv";
    const std::string row = Row(std::string(100, 'x'));
    // A child process keeps the file size limit and the ignored signal out of the test process.
    // Its exit code carries the number of rows written, or 100 if the writer did not report
    // failure.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // With SIGXFSZ ignored, the oversize write fails with an error instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        // No header is written, so the limit of two and a half rows lets rows one and two fit. The
        // third would cross it part-way, so its WriteRow must fail and leave exactly two rows.
        const rlimit limit{static_cast<rlim_t>(row.size() * 2 + row.size() / 2),
                           static_cast<rlim_t>(row.size() * 2 + row.size() / 2)};
        setrlimit(RLIMIT_FSIZE, &limit);
        CsvWriter writer(path.string(), CsvEncoding::ShiftJis);
        int written = 0;
        for (int i = 0; i < 5; ++i)
            written += writer.WriteRow(OneField(std::string(100, 'x')), RowKind::Listed) ? 1 : 0;
        // Both Failed and a failing Close are needed for the child to exit with its count.
        const bool failed = writer.Failed() && !writer.Close();
        _exit(failed ? written : 100);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Two rows succeed before the limit; the remaining three return false.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(Read(path), row + row);
}

}  // namespace
}  // namespace kavrin
