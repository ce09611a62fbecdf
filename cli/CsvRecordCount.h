#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace kavrin {

// The records of a CSV file, header included: line ends outside double-quoted fields, plus
// a last record without line end. Works on Shift_JIS as on UTF-8 files, since neither puts a
// quote or line-end byte inside a multi-byte character. nullopt when the file cannot be read.
std::optional<std::int64_t> CountCsvRecords(const std::filesystem::path& path);

}  // namespace kavrin
