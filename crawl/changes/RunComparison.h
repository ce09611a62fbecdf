#pragma once

#include <string>

#include "crawl/CsvEncoding.h"
#include "crawl/PartFileFailure.h"
#include "crawl/changes/Change.h"
#include "crawl/changes/CsvBase.h"
#include "crawl/record/RunRecordReader.h"
#include "crawl/record/SettingsDifference.h"

namespace kavrin {

class OutputRecords;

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
        NoChanges,         // nothing changed: no changes file is written
        Written,           // the changes file (changesFile) lists the changes
        CannotWrite,       // the changes file could not be written (writeFailure)
    };
    Result result = Result::NotMade;
    ChangeCounts counts;
    std::string changesFile;
    RecordProblem record;
    CsvBaseProblem csv;
    bool csvBase = false;  // the base was a CSV file (csv), not a record (record)
    SettingsDifference difference;
    PartFileFailure writeFailure;
};

// Compares the run whose record is the output's current one with what request names, and
// writes the changes file beside the output (ChangesFilePath) through a part file.
ComparisonOutcome CompareRun(const OutputRecords& records, const ComparisonRequest& request,
                             CsvEncoding encoding);

}  // namespace kavrin
