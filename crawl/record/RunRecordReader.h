#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "common/UniqueFd.h"
#include "crawl/record/RecordedRun.h"

namespace kavrin {

// Why a record could not be used; each front end words it.
struct RecordProblem {
    enum class Kind {
        None,
        Missing,        // there is no record
        Empty,          // it holds no whole line
        Unreadable,     // it could not be opened or read (error)
        TooLarge,       // larger than any run makes it
        NotARecord,     // its first line is no run record's
        UnknownFormat,  // a record format this program does not read (format)
        Damaged,        // a line before its last one does not read (line, 1-based)
        OtherOutput,    // it belongs to another output file (path)
    };
    Kind kind = Kind::None;
    int error = 0;
    int format = 0;
    std::size_t line = 0;
    std::string path;
};

// A record holds a header and a line per list and venue: a whole-country run of some 50,000
// venues makes a few tens of megabytes. Anything far larger was not written by a run.
inline constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 30;

struct RecordRead {
    std::optional<RecordedRun> run;
    RecordProblem problem;
};

// Reads a record's text. A torn or garbled last line is left out (the run was stopped while
// writing it); any other line that does not read makes the record damaged, and a record of a
// format this program does not know is refused: neither is ever half read. A venue's fields,
// most of a record, are read when its row is needed (RecordedRun::RowOf), so that comparing
// two runs reads only the rows that differ.
class RunRecordReader {
public:
    // A record file, read from its start; its rows are read again from it when needed.
    static RecordRead Read(UniqueFd fd);
    // A record's text (tests).
    static RecordRead Read(std::string text);
};

}  // namespace kavrin
