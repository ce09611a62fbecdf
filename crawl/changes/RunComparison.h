#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "crawl/CsvEncoding.h"
#include "crawl/PartFileFailure.h"
#include "crawl/changes/Change.h"
#include "crawl/changes/CsvBase.h"
#include "crawl/record/RunRecordReader.h"
#include "crawl/record/SettingsDifference.h"

namespace kavrin {

class ChangeFinder;
class ComparisonBase;
class OutputWriter;
class RunRecorder;

// What a run that reaches its end with rows is compared with.
struct ComparisonRequest {
    enum class With {
        LastRun,  // the last run of the same output that reached its end (its record)
        CsvFile,  // an earlier Kavrin CSV file (csvFile)
        Nothing,  // no comparison
    };
    With with = With::LastRun;
    std::string csvFile;
};

// What came of comparing a run with an earlier one; each front end words it. Changes never
// change how a run is judged.
struct ComparisonOutcome {
    enum class Result {
        NotMade,           // not asked for, or the run did not reach its end with rows
        NothingToCompare,  // no earlier run of this output reached its end
        BaseUnusable,      // the earlier record (record) or CSV file (csv) cannot be used
        OtherScope,        // the earlier run had another site or other categories (difference)
        NoChanges,         // nothing changed: no changes file or sheet is written
        Written,           // changesFile lists them, or the output's own sheet "変更" (inOutput)
        CannotWrite,       // the changes file could not be written (writeFailure)
    };
    Result result = Result::NotMade;
    ChangeCounts counts;
    std::string changesFile;  // beside a CSV output
    bool inOutput = false;    // the changes are the sheet "変更" of the output, a workbook
    RecordProblem record;
    CsvBaseProblem csv;
    bool csvBase = false;  // the base was a CSV file (csv), not a record (record)
    SettingsDifference difference;
    PartFileFailure writeFailure;
};

// A run's comparison with the earlier run a request names, from the run's start to its end.
// The earlier run is read when the run starts; each row is compared as it is written (Finder),
// so that an output can mark the cells that changed; once the run has reached its end, the
// earlier run's venues it did not meet are named (Finish) and the changes go into the output
// (a workbook's sheet "変更") or beside it (PutBeside: "<stem>_変更.csv").
class RunComparison {
public:
    // now: the run's settings as a record keeps them; recorder: the run's record, none when
    // it keeps none (it is then compared only with a CSV file); form: how its output shows
    // values. Call before the run writes its first row.
    RunComparison(const ComparisonRequest& request, const RecordedSettings& now,
                  const RunRecorder* recorder, ValueForm form);
    ~RunComparison();
    RunComparison(const RunComparison&) = delete;
    RunComparison& operator=(const RunComparison&) = delete;

    // What the run's rows are compared by; none when there is nothing to compare with.
    ChangeFinder* Finder() { return finder_.get(); }

    // The run reached its end with rows, the output still open: names the venues of the earlier
    // run it did not meet (gone where listedAllOf(area), the run read that prefecture's list
    // in full, else unconfirmed) and writes the changes into an output that holds them (a
    // failed write is the output's failure, as any other).
    void Finish(const std::function<bool(int area)>& listedAllOf, OutputWriter& output);
    // The output, a CSV file, has replaced output with rows: its changes are written beside it,
    // or an earlier changes file there is removed, since it would pass for this run's.
    void PutBeside(const std::filesystem::path& output, CsvEncoding encoding);

    // What came of it; NotMade until Finish, for what kept a run from comparing is told only
    // of a run that reached the point of comparing.
    ComparisonOutcome Outcome() const { return finished_ ? outcome_ : ComparisonOutcome{}; }

private:
    ComparisonOutcome outcome_;
    std::unique_ptr<ComparisonBase> base_;
    std::unique_ptr<ChangeFinder> finder_;
    bool finished_ = false;
};

}  // namespace kavrin
