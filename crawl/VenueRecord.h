#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/text/SjisText.h"

namespace kavrin {

inline constexpr std::size_t kVenueFieldCount = 28;

// The fields of one venue, one per CSV column: Shift_JIS text that keeps the characters the site
// wrote where code page 932 cannot say them.
using VenueFields = std::array<SjisText, kVenueFieldCount>;

// The columns of a row whose value changed since the run compared with.
using ChangedColumns = std::bitset<kVenueFieldCount>;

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

// The header line (Shift_JIS): the column titles, each in double quotes, joined by commas.
const std::string& CsvHeaderLine();

}  // namespace kavrin
