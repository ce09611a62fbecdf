/*
 * Sets up and finishes a run's comparison. At construction, Base picks the earlier run. It uses a
 * CSV file when one is asked for; otherwise it uses the previous run's record, provided a recorder
 * exists and that record's scope matches the current settings. Any reason for having no base is
 * written into outcome_. A ChangeFinder exists only when a base does. Finish must come before
 * PutBeside, because PutBeside reads finished_ and the result that Finish sets to decide whether
 * to write or remove the changes file.
 */
#include "crawl/changes/RunComparison.h"

#include "crawl/OutputWriter.h"
#include "crawl/changes/ChangeFinder.h"
#include "crawl/changes/ChangesFile.h"
#include "crawl/changes/RecordBase.h"
#include "crawl/record/RunRecorder.h"

namespace kavrin {

namespace {

using Result = ComparisonOutcome::Result;

// The earlier run to compare with, or why there is none (in outcome).
std::unique_ptr<ComparisonBase> Base(const ComparisonRequest& request, const RecordedSettings& now,
                                     const RunRecorder* recorder, ValueForm form,
                                     ComparisonOutcome& outcome) {
    // A CSV base is used even when the run keeps no record.
    if (request.with == ComparisonRequest::With::CsvFile) {
        outcome.csvBase = true;
        auto csv = CsvBase::Read(request.csvFile, outcome.csv);
        if (!csv) {
            outcome.result = Result::BaseUnusable;
            return nullptr;
        }
        return std::make_unique<CsvBase>(std::move(*csv));
    }
    // No comparison asked for, or no record to read, leaves the result NotMade.
    if (request.with == ComparisonRequest::With::Nothing || recorder == nullptr) return nullptr;
    RecordRead last = recorder->ReadPreviousRun();
    if (!last.run) {
        outcome.record = last.problem;
        // A missing record means no earlier run of this output ended; any other problem makes the
        // base unusable.
        outcome.result = last.problem.kind == RecordProblem::Kind::Missing
                             ? Result::NothingToCompare
                             : Result::BaseUnusable;
        return nullptr;
    }
    // A record whose site or categories differ from this run's is not compared with.
    if (auto difference = FindScopeDifference(last.run->Settings(), now)) {
        outcome.difference = std::move(*difference);
        outcome.result = Result::OtherScope;
        return nullptr;
    }
    return std::make_unique<RecordBase>(std::move(*last.run), form);
}

}  // namespace

RunComparison::RunComparison(const ComparisonRequest& request, const RecordedSettings& now,
                             const RunRecorder* recorder, ValueForm form)
    : base_(Base(request, now, recorder, form, outcome_)) {
    if (base_) finder_ = std::make_unique<ChangeFinder>(*base_, now.areas, form);
}

RunComparison::~RunComparison() = default;

void RunComparison::Finish(const std::function<bool(int)>& listedAllOf, OutputWriter& output) {
    // Set even without a finder, so Outcome can report why no comparison was made.
    finished_ = true;
    if (!finder_) return;
    finder_->Finish(listedAllOf);
    const std::vector<Change>& changes = finder_->Changes();
    outcome_.counts = CountChanges(changes);
    outcome_.result = changes.empty() ? Result::NoChanges : Result::Written;
    // When the output cannot hold changes, they stay in the finder for PutBeside.
    if (changes.empty() || !output.HoldsChanges()) return;
    outcome_.inOutput = true;
    // Writing stops at the first failed row; that failure is the output's to report.
    for (const Change& change : changes) {
        if (!output.WriteChange(kChangeColumnTitles, ChangeCells(change, CsvEncoding::Utf8)))
            return;
    }
}

void RunComparison::PutBeside(const std::filesystem::path& output, CsvEncoding encoding) {
    const std::filesystem::path path = ChangesFilePath(output);
    // A run that did not reach Written (no changes, no base, or Finish not called) removes any
    // earlier changes file.
    if (!finished_ || outcome_.result != Result::Written) {
        RemoveChangesFile(path);
        return;
    }
    outcome_.changesFile = path.string();
    // finder_ is set here, because Written is only reached through a finder.
    const auto failure = WriteChangesFile(path, ChangesFileText(finder_->Changes(), encoding));
    if (!failure) return;
    outcome_.result = Result::CannotWrite;
    outcome_.writeFailure = *failure;
}

}  // namespace kavrin
