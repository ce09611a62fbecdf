#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin {

using CsvRecord = std::vector<std::string>;

// How a reader takes Shift_JIS: Bytes reads single bytes; TrailAware lets a lead byte take
// the next byte only when that is a trail byte (a reader that knows the code page); Pairing
// lets a lead byte take whatever byte follows (as common spreadsheet readers do).
enum class LeadBytes { Bytes, TrailAware, Pairing };

// Reads bytes as RFC 4180 records, one at a time: fields plain or in double quotes (a doubled
// quote stands for one), separated by commas, records ended by CR LF (the last one may lack
// it).
class CsvReader {
public:
    CsvReader(std::string_view bytes, LeadBytes leadBytes) : s_(bytes), leadBytes_(leadBytes) {}

    bool AtEnd() const { return at_ >= s_.size(); }
    // Where the next record starts.
    std::size_t Offset() const { return at_; }
    // The next record; nullopt when the bytes from Offset() on are not well-formed CSV (the
    // reader then stays where it failed) or there is none left.
    std::optional<CsvRecord> Next();

private:
    std::size_t CharLength() const;
    bool AtRecordEnd() const { return s_.substr(at_, 2) == "\r\n"; }
    std::optional<std::string> QuotedField();
    std::optional<std::string> PlainField();

    std::string_view s_;
    LeadBytes leadBytes_;
    std::size_t at_ = 0;
};

// Every record of bytes; nullopt when they are not well-formed CSV.
std::optional<std::vector<CsvRecord>> ReadCsv(std::string_view bytes, LeadBytes leadBytes);

}  // namespace kavrin
