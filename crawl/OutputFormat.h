#pragma once

namespace kavrin {

// The kind of file a run writes.
enum class OutputFormat {
    Csv,       // a CSV file, Shift_JIS or UTF-8 (CsvEncoding)
    Workbook,  // an Excel workbook (.xlsx)
};

}  // namespace kavrin
