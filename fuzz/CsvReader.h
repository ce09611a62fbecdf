#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin::fuzz {

using CsvRecord = std::vector<std::string>;

// How a reader takes Shift_JIS: Bytes reads single bytes; TrailAware lets a lead byte take
// the next byte only when that is a trail byte (a reader that knows the code page); Pairing
// lets a lead byte take whatever byte follows (as common spreadsheet readers do).
enum class LeadBytes { Bytes, TrailAware, Pairing };

// Reads bytes as RFC 4180 records: fields plain or in double quotes (a doubled quote stands
// for one), separated by commas, records ended by CR LF (the last one may lack it).
// nullopt when the bytes are not well-formed CSV.
std::optional<std::vector<CsvRecord>> ReadCsv(std::string_view bytes, LeadBytes leadBytes);

}  // namespace kavrin::fuzz
