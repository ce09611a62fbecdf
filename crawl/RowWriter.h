#pragma once

#include "crawl/OutputWriter.h"
#include "crawl/changes/ChangeFinder.h"
#include "crawl/record/RecordLines.h"
#include "crawl/record/RunRecorder.h"

namespace kavrin {

// The one way a venue row leaves the engine: into the run's record, through the comparison with
// the earlier run, then into the output, whatever its format, with the cells that changed
// marked. A row read from the site goes to the record; a row the record already holds (a
// continued run) does not go there again.
class RowWriter {
public:
    // recorder: none when the run keeps no record; changes: none when it compares with nothing.
    RowWriter(OutputWriter& output, RunRecorder* recorder, ChangeFinder* changes)
        : output_(output), recorder_(recorder), changes_(changes) {}

    // A row read this run; true when it reached the output.
    bool Write(const VenueRow& row);
    // A row of the run being continued, as its record holds it.
    bool WriteRecorded(const VenueRow& row);

    // The output or the record can take no more: the run is to end.
    bool Failed() const { return output_.Failed() || (recorder_ && recorder_->Failed()); }

private:
    // recordLine: the row's line in the run's record, when it was just written there.
    bool WriteToOutput(const VenueRow& row, std::string_view recordLine);

    OutputWriter& output_;
    RunRecorder* recorder_;
    ChangeFinder* changes_;
};

}  // namespace kavrin
