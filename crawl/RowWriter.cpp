#include "crawl/RowWriter.h"

namespace kavrin {

bool RowWriter::Write(const VenueRow& row) {
    // Recorded first: a venue whose row reached the record is not read again by a continued
    // run, and the continued run writes the whole output anew.
    if (recorder_ && !recorder_->RecordVenue(row)) return false;
    return output_.WriteRow(row.fields, row.kind);
}

}  // namespace kavrin
