#pragma once

#include <array>
#include <string>
#include <vector>

#include "crawl/CsvEncoding.h"
#include "crawl/CsvRow.h"
#include "crawl/OutputFormat.h"
#include "crawl/VenueRecord.h"

namespace kavrin {

// How an output shows a value: a CSV file's field in its encoding, with the formula guard, or a
// workbook's text cell (UTF-8, with no guard: a text cell never runs as a formula).
enum class ValueForm { ShiftJisCsv, Utf8Csv, Cell };

ValueForm ValueFormOf(OutputFormat format, CsvEncoding encoding);
inline ValueForm ValueFormOf(CsvEncoding encoding) {
    return ValueFormOf(OutputFormat::Csv, encoding);
}

// A venue's 28 fields as its output shows them.
using VenueValues = std::array<std::string, kVenueFieldCount>;

// The values a row's fields show in an output of the given form; the one place that says
// what a change is a change of.
VenueValues ShownValues(const VenueFields& fields, RowKind kind, ValueForm form);

// A value shown in one form, as the other shows it. A Shift_JIS file shows its byte 0x5C as
// the yen sign, and so does the value in UTF-8.
std::string ShownIn(std::string value, ValueForm from, ValueForm to);

enum class ChangeKind {
    Added,        // 新規: listed now, not before
    Gone,         // 掲載終了: listed before, no longer in a list read in full
    Changed,      // 変更: a field differs
    Unconfirmed,  // 未確認: its page, or its prefecture's list, could not be read this time
};

// One line of the changes file. Texts are values as the output shows them.
struct Change {
    ChangeKind kind = ChangeKind::Changed;
    std::string code;
    std::string name;
    std::string area;  // the venue's "エリア"
    int column = -1;   // the changed column (0-27); -1 for a whole venue
    std::string before;
    std::string after;
};

struct ChangeCounts {
    int added = 0;
    int gone = 0;
    int changed = 0;  // changed fields: one per line
    int unconfirmed = 0;

    bool Any() const { return added + gone + changed + unconfirmed > 0; }
};

ChangeCounts CountChanges(const std::vector<Change>& changes);

}  // namespace kavrin
