#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "common/text/Utf8ToAnsi.h"
#include "crawl/CsvWriter.h"
#include "crawl/VenueRecord.h"

namespace kavrin {
namespace {

std::string Quoted28(const std::string& first = "") {
    std::string row = "\"" + first + "\"";
    for (int i = 1; i < 28; ++i)
        row += ",\"\"";
    return row;
}

TEST(CsvRow, QuotesEveryFieldAndDoublesQuotesInside) {
    VenueFields fields;
    EXPECT_EQ(FormatCsvRow(fields), Quoted28());
    fields[1] = "x";
    EXPECT_EQ(FormatCsvRow(fields).substr(0, 8), "\"\",\"x\",\"");
    ClearVenueFields(fields);
    fields[0] = "say \"hi\", ok";
    EXPECT_EQ(FormatCsvRow(fields), Quoted28("say \"\"hi\"\", ok"));
    fields[0] = Utf8ToAnsi("ソ\"");  // 0x83 0x5C then a quote: the quote is still doubled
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

TEST(CsvRow, CleanUpRemovesTripleDashesThenReplacesTheYenEntity) {
    struct Case {
        std::string row, expected;
    };
    const Case cases[] = {
        {"\"---\"", "\"\""},
        {"\"----\"", "\"-\""},
        {"\"-----\"", "\"--\""},
        {"\"1,000&yen;\"", "\"1,000\\\""},
        {"\"&YEN;&Yen;&yEN;\"", "\"\\\\\\\""},
        {"\"&y---en;\"", "\"\\\""},
        {"\"http://x/---/\"", "\"http://x//\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanVenueRow(c.row), c.expected) << c.row;
}

class CsvWriterTest : public testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kavrin-csv-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Read(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

TEST_F(CsvWriterTest, EndsEveryLineInCrLf) {
    const auto path = dir / "a.csv";
    CsvWriter writer(path.string(), CsvEncoding::ShiftJis);
    ASSERT_TRUE(writer.IsOpen());
    writer.WriteLine("\"h\"");
    writer.WriteLine("\"---&yen;\"");
    writer.WriteVenueRow("\"---&yen;\"");
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(Read(path), "\"h\"\r\n\"---&yen;\"\r\n\"\\\"\r\n");
}

TEST_F(CsvWriterTest, WritesUtf8WithAByteOrderMarkAndTheYenSign) {
    const auto path = dir / "u.csv";
    CsvWriter writer(path.string(), CsvEncoding::Utf8);
    writer.WriteLine(Utf8ToAnsi("\"東京\""));
    writer.WriteVenueRow(Utf8ToAnsi("\"あ---5,000&yen;\\\""));
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(Read(path), "\xEF\xBB\xBF\"東京\"\r\n\"あ5,000¥\\\"\r\n");
}

TEST_F(CsvWriterTest, TellsWhenTheFileCannotBeCreatedOrWritten) {
    CsvWriter missingFolder((dir / "no" / "such.csv").string(), CsvEncoding::ShiftJis);
    EXPECT_FALSE(missingFolder.IsOpen());
    missingFolder.WriteLine("x");  // harmless
    EXPECT_FALSE(missingFolder.Close());

    if (std::filesystem::exists("/dev/full")) {
        CsvWriter full("/dev/full", CsvEncoding::ShiftJis);
        ASSERT_TRUE(full.IsOpen());
        for (int i = 0; i < 2000; ++i)
            full.WriteLine(std::string(100, 'x'));
        EXPECT_FALSE(full.Close());
        EXPECT_TRUE(full.Failed());
    }
}

}  // namespace
}  // namespace kavrin
