#pragma once

#include <optional>
#include <string>

#include "crawl/record/RecordFolder.h"
#include "crawl/record/RunRecordReader.h"
#include "crawl/record/RunRecordWriter.h"

namespace kavrin {

// The records kept for one output file, in its record folder:
//   last.jsonl  the last run of the output that reached its end: the next run compares with it
//   run.jsonl   the run in progress, or one that was stopped or left incomplete: --resume
//               continues it
//   next.jsonl  a fresh run's record until its first row; it then takes run.jsonl's place, so
//               that a fresh run that gets nowhere leaves the earlier unfinished run as it was
// Older records are not kept.
class OutputRecords {
public:
    OutputRecords(RecordFolder folder, std::string outputIdentity)
        : folder_(std::move(folder)), output_(std::move(outputIdentity)) {}

    const RecordFolder& Folder() const { return folder_; }
    const std::string& Output() const { return output_; }

    // The current run's record, or the last ended one's; each checked to be of this output.
    RecordRead ReadCurrent() const { return Read(kCurrent); }
    RecordRead ReadLast() const { return Read(kLast); }
    // A run of the output reached its end complete and was kept as the last.
    bool HoldsLast() const { return folder_.Exists(kLast); }

    // Starts the record of a fresh run with its settings line.
    std::optional<RunRecordWriter> StartFresh(const RecordedSettings& settings, int& error) const;
    // Continues the current record after its last whole line.
    std::optional<RunRecordWriter> ContinueCurrent(const RecordedRun& current, int& error) const;

    // The fresh record has its first row: it becomes the current one. A current record that
    // ended becomes the last one first, since the output is to hold this run's rows now.
    bool AdoptFresh(int& error) const;
    // A fresh record that never got a row, or a record the run could not keep, is dropped.
    void DropFresh() const { folder_.Remove(kFresh); }
    // The current run ended complete: its record is the one the next run compares with, and
    // there is nothing left to continue.
    bool KeepCurrentAsLast(int& error) const { return folder_.Rename(kCurrent, kLast, error); }

private:
    static constexpr std::string_view kCurrent = "run.jsonl";
    static constexpr std::string_view kLast = "last.jsonl";
    static constexpr std::string_view kFresh = "next.jsonl";

    RecordRead Read(std::string_view name) const;

    RecordFolder folder_;
    std::string output_;
};

}  // namespace kavrin
