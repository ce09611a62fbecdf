#pragma once

// WorkbookDump: what a spreadsheet reader finds in an .xlsx file, for the tests.
//
//   const auto dump = kavrin::test::ReadWorkbook(path, folder.Path());   // openpyxl
//   ASSERT_TRUE(dump.error.empty()) << dump.error;
//   const DumpedSheet* venues = dump.Sheet("式場一覧");
//   venues->Value(2, 1)                                // row 2, column 1 (1-based)
//
// ReadWorkbook checks first that every XML part of the file is well-formed (what a spreadsheet
// program would refuse or offer to repair) and reads values as a spreadsheet program does.
// ReadWithLibreOffice has LibreOffice (headless) convert every sheet to CSV: values only.
// Both run tests/support/workbook_dump.py as a child in workFolder.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kavrin::test {

struct DumpedCell {
    std::string type;   // openpyxl's data type: "s" for text, "n" for a number, ...
    std::string value;  // UTF-8
    std::string fill;   // ARGB of a solid fill, "-" for none
    bool bold = false;
};

struct DumpedSheet {
    std::string name;
    std::map<std::pair<int, int>, DumpedCell> cells;  // by (row, column), 1-based
    std::string frozen = "-";                         // "A2" when the first row is frozen
    std::string filter = "-";                         // the autofilter's range, "-" for none
    std::map<int, double> widths;                     // set column widths by column

    // The value at (row, column), empty where there is no cell.
    std::string Value(int row, int column) const;
    const DumpedCell* Cell(int row, int column) const;
    int Rows() const;
    int Columns() const;
};

struct WorkbookDump {
    std::string error;  // why the file could not be read; empty when it was
    std::vector<DumpedSheet> sheets;

    const DumpedSheet* Sheet(const std::string& name) const;
};

// A field of kavrin-crawl's UTF-8 CSV file as the workbook's text cell holds it: without the
// quote mark that guards a formula, without the characters XML cannot carry, and no longer
// than a cell holds (32,767 UTF-16 units).
std::string CsvFieldAsCell(std::string field);

WorkbookDump ReadWorkbook(const std::filesystem::path& workbook,
                          const std::filesystem::path& workFolder);
WorkbookDump ReadWithLibreOffice(const std::filesystem::path& workbook,
                                 const std::filesystem::path& workFolder);

}  // namespace kavrin::test
