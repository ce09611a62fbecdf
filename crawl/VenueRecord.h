#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kavrin {

inline constexpr std::size_t kVenueFieldCount = 28;

// The fields of one venue, one Shift_JIS string per CSV column.
using VenueFields = std::array<std::string, kVenueFieldCount>;

// Column indexes the readers set by name.
enum VenueField : std::size_t {
    kFieldCode = 0,
    kFieldName = 1,
    kFieldArea = 2,
    kFieldStyle = 3,
    kFieldFeature = 4,
    kFieldAddress = 16,
    kFieldAccess = 17,
    kFieldTelephone = 18,
    kFieldFax = 19,
    kFieldParking = 25,
    kFieldOtherInformation = 26,
    kFieldPageUrl = 27,
};

// The column titles, UTF-8, in file order.
extern const std::array<std::string_view, kVenueFieldCount> kVenueColumnTitles;

void ClearVenueFields(VenueFields& fields);

// The header line (Shift_JIS), shaped like a row whose fields are the column titles.
const std::string& CsvHeaderLine();

// The fields as one row without line end: each field in double quotes, a double quote
// inside a field doubled, the fields joined by single commas.
std::string FormatCsvRow(const VenueFields& fields);

// The clean-up of a venue page's row: every "---" removed, then every "&yen;" (in any
// letter case) replaced by yen, over the whole row.
std::string CleanVenueRow(std::string_view row, std::string_view yen = "\x5C");

}  // namespace kavrin
