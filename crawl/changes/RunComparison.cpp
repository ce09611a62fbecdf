#include "crawl/changes/RunComparison.h"

#include <memory>

#include "crawl/changes/ChangeFinder.h"
#include "crawl/changes/ChangesFile.h"
#include "crawl/changes/RecordBase.h"
#include "crawl/record/OutputRecords.h"

namespace kavrin {

namespace {

using Result = ComparisonOutcome::Result;

// The earlier run to compare with, or why there is none.
std::unique_ptr<ComparisonBase> Base(const OutputRecords& records, const RecordedRun& now,
                                     const ComparisonRequest& request, CsvEncoding encoding,
                                     ComparisonOutcome& outcome) {
    if (request.with == ComparisonRequest::With::CsvFile) {
        outcome.csvBase = true;
        auto csv = CsvBase::Read(request.csvFile, outcome.csv);
        if (!csv) {
            outcome.result = Result::BaseUnusable;
            return nullptr;
        }
        return std::make_unique<CsvBase>(std::move(*csv));
    }
    RecordRead last = records.ReadLast();
    if (!last.run) {
        outcome.record = last.problem;
        outcome.result = last.problem.kind == RecordProblem::Kind::Missing
                             ? Result::NothingToCompare
                             : Result::BaseUnusable;
        return nullptr;
    }
    if (auto difference = FindScopeDifference(last.run->Settings(), now.Settings())) {
        outcome.difference = std::move(*difference);
        outcome.result = Result::OtherScope;
        return nullptr;
    }
    return std::make_unique<RecordBase>(std::move(*last.run), ValueFormOf(encoding));
}

}  // namespace

ComparisonOutcome CompareRun(const OutputRecords& records, const ComparisonRequest& request,
                             CsvEncoding encoding) {
    ComparisonOutcome outcome;
    if (request.with == ComparisonRequest::With::Nothing) return outcome;
    RecordRead now = records.ReadCurrent();
    if (!now.run) {
        outcome.record = now.problem;
        outcome.result = Result::BaseUnusable;
        return outcome;
    }
    const auto base = Base(records, *now.run, request, encoding, outcome);
    if (!base) return outcome;
    const std::vector<Change> changes = CompareWithRecord(*base, *now.run, ValueFormOf(encoding));
    outcome.counts = CountChanges(changes);
    if (changes.empty()) {
        outcome.result = Result::NoChanges;
        return outcome;
    }
    outcome.changesFile = ChangesFilePath(records.Output()).string();
    const auto failure = WriteChangesFile(outcome.changesFile, ChangesFileText(changes, encoding));
    outcome.result = failure ? Result::CannotWrite : Result::Written;
    if (failure) outcome.writeFailure = *failure;
    return outcome;
}

}  // namespace kavrin
