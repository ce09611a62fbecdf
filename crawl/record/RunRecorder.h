#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "crawl/record/OutputRecords.h"
#include "crawl/record/SettingsDifference.h"

namespace kavrin {

// Why a run keeps no record, or cannot continue the one it was asked to; each front end
// words it.
struct RecorderProblem {
    enum class Reason {
        Folder,         // the record folder cannot be used (folder)
        CannotWrite,    // the record could not be made (error)
        NoRecord,       // there is no run of this output to continue (record: why)
        OtherSettings,  // the recorded run was another run (difference)
    };
    Reason reason = Reason::Folder;
    RecordFolderProblem folder;
    RecordProblem record;
    SettingsDifference difference;
    int error = 0;
    bool lastRunComplete = false;  // NoRecord: the output's last run was complete
};

// The record a run keeps as it goes. A fresh run's record replaces the earlier run's record
// only once it holds a venue (OutputRecords); a continued run appends to the record it
// continues. Every line is synced before the call returns.
class RunRecorder {
public:
    // Starts the record of a fresh run of settings.outputPath, in home (RecordsHome()).
    static std::optional<RunRecorder> StartFresh(const std::filesystem::path& home,
                                                 const RecordedSettings& settings,
                                                 RecorderProblem& problem);
    // Continues the record of the same run that was stopped, left incomplete or not yet
    // kept as complete (stopped before its rows were in place).
    static std::optional<RunRecorder> Resume(const std::filesystem::path& home,
                                             const RecordedSettings& settings,
                                             RecorderProblem& problem);
    // The venues already read by a run of the same settings that a run could continue; none
    // when there is no such run (the window's question).
    static std::optional<std::size_t> ResumableVenues(const std::filesystem::path& home,
                                                      const RecordedSettings& settings);

    RunRecorder(RunRecorder&& other) noexcept
        : records_(std::move(other.records_)),
          writer_(std::move(other.writer_)),
          fresh_(std::exchange(other.fresh_, false)),
          earlier_(std::move(other.earlier_)),
          error_(other.error_) {}
    RunRecorder& operator=(RunRecorder&&) = delete;
    // A fresh record that never got a venue is dropped.
    ~RunRecorder();

    // Whether the record stands for the output's run: a continued run's, or a fresh run's
    // once it has a venue. A later --resume can continue only such a record.
    bool HoldsRun() const { return !fresh_; }
    // The run continued, as recorded before this run; none for a fresh run.
    const RecordedRun* Earlier() const { return earlier_ ? &*earlier_ : nullptr; }
    const OutputRecords& Records() const { return records_; }
    // The last run of the output that reached its end: the one this run is compared with. For
    // a fresh run that is the current record when it ended (this run's first venue makes it
    // the last one). Read it before the run records a venue.
    RecordRead ReadPreviousRun() const;

    bool RecordList(const ListOutcome& list) { return Append(list); }
    bool RecordVenue(const VenueRow& row);
    // The line RecordVenue last wrote, without its line feed: a row recorded alike in an
    // earlier record is the same row.
    std::string_view LastVenueLine() const;
    bool RecordAreaDone(int area) { return Append(AreaDone{area}); }
    bool RecordEnd(bool complete) { return Append(RunEnd{complete}); }

    // Once a line could not be written, nothing more is: the run is to end.
    bool Failed() const { return error_ != 0; }
    int Error() const { return error_; }

private:
    RunRecorder(OutputRecords records, RunRecordWriter writer, bool fresh)
        : records_(std::move(records)), writer_(std::move(writer)), fresh_(fresh) {}
    bool Append(const RecordLine& line) { return AppendText(FormatRecordLine(line)); }
    bool AppendText(std::string_view text);

    OutputRecords records_;
    RunRecordWriter writer_;
    bool fresh_;  // a fresh record not yet in place of the earlier one
    std::optional<RecordedRun> earlier_;
    int error_ = 0;
    std::string venueLine_;
};

// After the rows of a complete run (completeToKeep) are in place: its record becomes the one
// the next run of the output compares with. False when it could not be done.
bool KeepCompletedRecord(const std::filesystem::path& home, const std::string& outputIdentity);

}  // namespace kavrin
