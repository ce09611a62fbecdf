#include "cli/CsvRecordCount.h"

#include <gtest/gtest.h>

#include "tests/settings/TempFolder.h"

namespace kavrin {
namespace {

TEST(CountCsvRecords, CountsRecordsNotLines) {
    const test::TempFolder folder;
    const auto path = folder / "out.csv";
    const std::pair<std::string, std::int64_t> cases[] = {
        {"", 0},
        {"\"h1\",\"h2\"\r\n", 1},
        {"\"h\"\r\n\"a\r\nb\"\r\n\"c\"\r\n", 3},     // a line break inside a field
        {"\"h\"\r\n\"say \"\"hi\"\"\r\n\"\r\n", 2},  // doubled quotes
        {"\"h\"\r\n\"\x95\\\"\r\n", 2},              // Shift_JIS character with a 0x5C byte
        {"\"h\"\r\n\"cut", 2},                       // last record without line end
    };
    for (const auto& [content, records] : cases) {
        test::WriteBytes(path, content);
        EXPECT_EQ(CountCsvRecords(path), records) << content;
    }
    EXPECT_EQ(CountCsvRecords(folder / "missing.csv"), std::nullopt);
}

}  // namespace
}  // namespace kavrin
