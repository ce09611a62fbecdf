#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "crawl/CsvRow.h"
#include "crawl/VenueRecord.h"

namespace kavrin {

// The lines of a run record: JSON Lines, one self-contained line per fact, in the order the run
// learnt them. A reader that meets a format it does not know refuses the record.
inline constexpr int kRunRecordFormat = 1;

// The first line: the run the record belongs to.
struct RecordedSettings {
    int format = kRunRecordFormat;
    std::string programVersion;
    std::string siteRoot;
    std::vector<int> areas;       // list indexes (0-46) of the ticked prefectures, in crawl order
    std::vector<int> categories;  // list indexes (0-15) of the ticked categories, in list order
    std::string outputPath;       // absolute, in the file system's encoding
};

// One entry of a result list, as the scanner counts it.
struct ListEntry {
    std::string code;               // Shift_JIS; empty when its link gives none
    RowKind kind = RowKind::Venue;  // Venue: it has a page of its own; Listed: listed only
    SjisText path;  // the venue page's path ("/wedding/<code>/"); empty when there is none
};

// What came of a prefecture's result list.
enum class ListResult {
    Read,             // read, with as many entries as it announced
    Shortfall,        // read, but it listed fewer entries than it announced
    NotFetched,       // the list page could not be fetched
    CountUnreadable,  // its count was missing or not a number although it lists venues
};

struct ListOutcome {
    int area = 0;  // list index 0-46
    ListResult result = ListResult::Read;
    std::int32_t announced = 0;
    std::vector<ListEntry> entries;  // those the scan handles, in list order
};

// A venue's row. Rows are matched by code and by the occurrence of that code among the list's
// entries, so that a code listed twice (or an entry without one) keeps a row of its own.
struct VenueRow {
    int area = 0;
    std::string code;  // Shift_JIS
    int occurrence = 0;
    RowKind kind = RowKind::Venue;
    bool pagesFailed = false;  // its page or access page could not be fetched
    VenueFields fields;        // before the output's clean-up and encoding
};

// A prefecture whose entries have all been handled.
struct AreaDone {
    int area = 0;
};

// The run reached its end; complete when nothing failed and every list was read in full.
struct RunEnd {
    bool complete = false;
};

using RecordLine = std::variant<RecordedSettings, ListOutcome, VenueRow, AreaDone, RunEnd>;

// The line as written to the record, ending in "\n".
std::string FormatRecordLine(const RecordLine& line);

// Why a line could not be read.
enum class LineProblem {
    None,
    NotJson,        // not one JSON object
    NotARecord,     // a first line that is no run record's
    UnknownFormat,  // a run record of a format this program does not read
    BadLine,        // JSON, but not a line a record holds
};

struct ParsedLine {
    LineProblem problem = LineProblem::None;
    RecordLine line;
    int format = 0;  // the format a first line names, also when it is not known
};

// Reads the first line of a record: its settings.
ParsedLine ParseSettingsLine(std::string_view text);
// Reads any later line. Later leaves a venue's fields unread (and unchecked): its row is
// read whole when it is needed.
enum class VenueFieldsRead { Read, Later };
ParsedLine ParseRecordLine(std::string_view text, VenueFieldsRead fields = VenueFieldsRead::Read);

}  // namespace kavrin
