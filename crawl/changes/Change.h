#pragma once

#include <array>
#include <string>
#include <vector>

#include "crawl/CsvEncoding.h"
#include "crawl/CsvRow.h"
#include "crawl/VenueRecord.h"

namespace kavrin {

// A venue's 28 fields as its output shows them: cleaned up, in the output's encoding, with the
// formula guard.
using VenueValues = std::array<std::string, kVenueFieldCount>;

// The values a row's fields show in an output of the given encoding; the one place that says
// what a change is a change of.
VenueValues ShownValues(const VenueFields& fields, RowKind kind, CsvEncoding encoding);

// A value shown in one encoding, as the other shows it.
std::string ShownIn(std::string value, CsvEncoding from, CsvEncoding to);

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
