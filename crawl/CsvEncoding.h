#pragma once

namespace kavrin {

// The character set of the output CSV file.
enum class CsvEncoding { ShiftJis, Utf8 };

}  // namespace kavrin
