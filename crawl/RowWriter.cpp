#include "crawl/RowWriter.h"

namespace kavrin {

bool RowWriter::Write(const VenueRow& row) {
    // Recorded first: a venue whose row reached the record is not read again by a continued
    // run, and the continued run writes the whole output anew.
    if (recorder_ && !recorder_->RecordVenue(row)) return false;
    return WriteToOutput(row, recorder_ ? recorder_->LastVenueLine() : std::string_view());
}

bool RowWriter::WriteRecorded(const VenueRow& row) {
    return WriteToOutput(row, {});
}

bool RowWriter::WriteToOutput(const VenueRow& row, std::string_view recordLine) {
    ChangedColumns changed;
    if (changes_) {
        for (const Change& change : changes_->AddVenue(row, recordLine)) {
            if (change.kind == ChangeKind::Changed)
                changed.set(static_cast<std::size_t>(change.column));
        }
    }
    return output_.WriteMarkedRow(row.fields, row.kind, changed);
}

}  // namespace kavrin
