// One CSV row from any 28 field values, in either encoding, as a listed or a venue row. The
// property: the row reads back as one record of 28 fields; in Shift_JIS also for readers that
// pair a lead byte with whatever byte follows it, as long as the fields are whole characters
// apart from their last byte (as the page readers make them).

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/text/ShiftJis.h"
#include "crawl/CsvEncoding.h"
#include "crawl/CsvReader.h"
#include "crawl/CsvRow.h"
#include "crawl/VenueRecord.h"
#include "fuzz/Check.h"
#include "fuzz/TextForms.h"

namespace kavrin::fuzz {
namespace {

// Every lead byte but a last one is followed by a trail byte.
bool WholeCharactersBeforeEnd(std::string_view s) {
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (!IsLeadByte(s[i])) continue;
        if (!IsTrailByte(static_cast<unsigned char>(s[i + 1]))) return false;
        ++i;
    }
    return true;
}

void CheckRow(const std::string& row, LeadBytes leadBytes) {
    const auto records = ReadCsv(row + "\r\n", leadBytes);
    Require(records.has_value(), "the row is well-formed CSV");
    Require(records->size() == 1, "the row is one record");
    Require(records->front().size() == kVenueFieldCount, "the row has 28 fields");
}

}  // namespace
}  // namespace kavrin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrin;
    using namespace kavrin::fuzz;
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    FuzzedDataProvider input(data + 1, size - 1);
    const CsvEncoding encoding = (choice & 1) != 0 ? CsvEncoding::Utf8 : CsvEncoding::ShiftJis;
    const RowKind kind = (choice & 2) != 0 ? RowKind::Venue : RowKind::Listed;
    VenueFields fields;
    for (auto& field : fields)
        field = SjisText(input.ConsumeRandomLengthString(32));

    const std::string row = FormatCsvRow(fields, kind, encoding);
    if (encoding == CsvEncoding::Utf8) {
        CheckRow(row, LeadBytes::Bytes);
        return 0;
    }
    CheckRow(row, LeadBytes::TrailAware);
    if (std::ranges::all_of(fields, [](const SjisText& field) {
            return WholeCharactersBeforeEnd(field.Bytes());
        })) {
        CheckRow(row, LeadBytes::Pairing);
    }
    return 0;
}
