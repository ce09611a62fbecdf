#include "crawl/changes/Change.h"

#include "common/text/Utf8ToAnsi.h"

namespace kavrin {

VenueValues ShownValues(const VenueFields& fields, RowKind kind, CsvEncoding encoding) {
    VenueValues values;
    for (std::size_t i = 0; i < kVenueFieldCount; ++i)
        values[i] = FinishCsvField(fields[i], kind, encoding);
    return values;
}

std::string ShownIn(std::string value, CsvEncoding from, CsvEncoding to) {
    if (from == to) return value;
    return to == CsvEncoding::Utf8 ? AnsiToUtf8(value) : Utf8ToAnsi(value);
}

ChangeCounts CountChanges(const std::vector<Change>& changes) {
    ChangeCounts counts;
    for (const Change& change : changes) {
        switch (change.kind) {
            case ChangeKind::Added:
                ++counts.added;
                break;
            case ChangeKind::Gone:
                ++counts.gone;
                break;
            case ChangeKind::Changed:
                ++counts.changed;
                break;
            case ChangeKind::Unconfirmed:
                ++counts.unconfirmed;
                break;
        }
    }
    return counts;
}

}  // namespace kavrin
