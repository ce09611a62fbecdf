#pragma once

#include <string>
#include <string_view>

#include "crawl/CsvEncoding.h"
#include "crawl/VenueRecord.h"

namespace kavrin {

// Which writer a row comes from: a result list's short row is written as it is read, a venue
// page's row gets the clean-up ("---" removed, then "&yen;" in any case turned into the yen
// sign).
enum class RowKind { Listed, Venue };

// Whether s, read as Shift_JIS from its first byte (a lead byte takes the byte after it), ends
// in a lead byte with nothing after it.
bool EndsInLoneLeadByte(std::string_view s);

// Whether a spreadsheet would take text starting like s for a formula: "=" or "@" first, or
// "+" or "-" followed by something other than a digit.
bool LooksLikeFormula(std::string_view s);

// One field as it stands in a finished row, before its quotes are doubled, in the file's
// encoding: cleaned up (venue rows), without a lone lead byte at its end (it would swallow
// the closing quote in any reader that pairs bytes), and with a "'" in front when it would
// otherwise start a formula.
std::string FinishCsvField(const SjisText& field, RowKind kind, CsvEncoding encoding);

// A field as UTF-8, exactly as the UTF-8 file has it but without its formula guard: cleaned up
// as its row is, with the characters the site wrote. The one conversion of a field to UTF-8,
// for every output that holds UTF-8 text.
std::string FinishedFieldUtf8(const SjisText& field, RowKind kind);

// Appends field to row as the row's next field: in double quotes, a double quote inside it
// doubled, after a comma unless row is empty.
void AppendQuotedField(std::string& row, std::string_view field);

// The fields as one row without line end, in the file's encoding: each finished field in
// double quotes with a double quote inside it doubled, the fields joined by single commas.
std::string FormatCsvRow(const VenueFields& fields, RowKind kind = RowKind::Listed,
                         CsvEncoding encoding = CsvEncoding::ShiftJis);

}  // namespace kavrin
