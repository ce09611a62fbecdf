#pragma once

#include "crawl/OutputWriter.h"
#include "crawl/record/RecordLines.h"
#include "crawl/record/RunRecorder.h"

namespace kavrin {

// The one way a venue row leaves the engine: into the run's record, then into the output,
// whatever its format. A row read from the site goes to both; a row the record already holds
// (a continued run) goes to the output only.
class RowWriter {
public:
    // recorder: none when the run keeps no record.
    RowWriter(OutputWriter& output, RunRecorder* recorder) : output_(output), recorder_(recorder) {}

    // A row read this run; true when it reached the output.
    bool Write(const VenueRow& row);
    // A row of the run being continued, as its record holds it.
    bool WriteRecorded(const VenueRow& row) { return output_.WriteRow(row.fields, row.kind); }

    // The output or the record can take no more: the run is to end.
    bool Failed() const { return output_.Failed() || (recorder_ && recorder_->Failed()); }

private:
    OutputWriter& output_;
    RunRecorder* recorder_;
};

}  // namespace kavrin
