/*
 * Builds RunRecorder objects from an output's records in the home folder: a fresh start gets a new
 * writer, and a resume first reads the current record and checks that its settings match; each
 * failure fills one RecorderProblem reason. A fresh record comes to stand for the output once its
 * first venue line is written, and a fresh record that never got one is dropped on destruction.
 */
#include "crawl/record/RunRecorder.h"

namespace kavrin {

namespace {

// Every entry point starts here; the folder's own detail is left in problem.folder by OpenIn.
std::optional<OutputRecords> OpenRecords(const std::filesystem::path& home,
                                         const std::string& output, RecorderProblem& problem) {
    auto folder = RecordFolder::OpenIn(home, output, problem.folder);
    if (!folder) {
        problem.reason = RecorderProblem::Reason::Folder;
        return std::nullopt;
    }
    return OutputRecords(std::move(*folder), output);
}

// The current record, when it is a run that can be continued.
std::optional<RecordedRun> Continuable(const OutputRecords& records, RecorderProblem& problem) {
    RecordRead current = records.ReadCurrent();
    if (!current.run) {
        problem.reason = RecorderProblem::Reason::NoRecord;
        problem.record = current.problem;
        // Nothing is current because the last run was kept as complete: worth telling apart
        // from an output that never had a run.
        problem.lastRunComplete =
            current.problem.kind == RecordProblem::Kind::Missing && records.HoldsLast();
        return std::nullopt;
    }
    return std::move(current.run);
}

}  // namespace

std::optional<RunRecorder> RunRecorder::StartFresh(const std::filesystem::path& home,
                                                   const RecordedSettings& settings,
                                                   RecorderProblem& problem) {
    auto records = OpenRecords(home, settings.outputPath, problem);
    if (!records) return std::nullopt;
    auto writer = records->StartFresh(settings, problem.error);
    if (!writer) {
        problem.reason = RecorderProblem::Reason::CannotWrite;
        return std::nullopt;
    }
    return RunRecorder(std::move(*records), std::move(*writer), true);
}

std::optional<RunRecorder> RunRecorder::Resume(const std::filesystem::path& home,
                                               const RecordedSettings& settings,
                                               RecorderProblem& problem) {
    auto records = OpenRecords(home, settings.outputPath, problem);
    if (!records) return std::nullopt;
    auto earlier = Continuable(*records, problem);
    if (!earlier) return std::nullopt;
    // Only the first difference is reported, checked as areas, then site root and categories, then
    // program version.
    if (auto difference = FindSettingsDifference(earlier->Settings(), settings)) {
        problem.reason = RecorderProblem::Reason::OtherSettings;
        problem.difference = std::move(*difference);
        return std::nullopt;
    }
    auto writer = records->ContinueCurrent(*earlier, problem.error);
    if (!writer) {
        problem.reason = RecorderProblem::Reason::CannotWrite;
        return std::nullopt;
    }
    RunRecorder recorder(std::move(*records), std::move(*writer), false);
    // earlier_ keeps the record as it was read before this run appended anything; it is what
    // Earlier() returns, and it makes ReadPreviousRun skip the current record.
    recorder.earlier_ = std::move(earlier);
    return recorder;
}

std::optional<std::size_t> RunRecorder::ResumableVenues(const std::filesystem::path& home,
                                                        const RecordedSettings& settings) {
    RecorderProblem problem;
    const auto records = OpenRecords(home, settings.outputPath, problem);
    if (!records) return std::nullopt;
    const auto earlier = Continuable(*records, problem);
    // The same checks as Resume without making a writer; the problem details are discarded and any
    // failure gives nullopt.
    if (!earlier || FindSettingsDifference(earlier->Settings(), settings)) return std::nullopt;
    return earlier->VenuesRead();
}

bool KeepCompletedRecord(const std::filesystem::path& home, const std::string& outputIdentity) {
    RecorderProblem problem;
    const auto records = OpenRecords(home, outputIdentity, problem);
    int error = 0;
    // A folder that cannot be opened gives false; the error from KeepCurrentAsLast is not passed
    // on.
    return records && records->KeepCurrentAsLast(error);
}

RecordRead RunRecorder::ReadPreviousRun() const {
    // For a resumed run the current record is this run's own, so only the last kept one is used; a
    // fresh run uses the current record if it reached its end, else the last.
    if (!earlier_) {
        RecordRead current = records_.ReadCurrent();
        if (current.run && current.run->Ended()) return current;
    }
    return records_.ReadLast();
}

RunRecorder::~RunRecorder() {
    // A moved-from recorder has fresh_ cleared by the move constructor, so the fresh record is
    // dropped only once.
    if (fresh_) records_.DropFresh();
}

bool RunRecorder::AppendText(std::string_view text) {
    if (Failed()) return false;
    if (writer_.AppendText(text)) return true;
    // The writer's errno is copied so that Failed() holds and later calls return false without
    // writing.
    error_ = writer_.Error();
    return false;
}

std::string_view RunRecorder::LastVenueLine() const {
    std::string_view line = venueLine_;
    if (line.ends_with('\n')) line.remove_suffix(1);
    return line;
}

bool RunRecorder::RecordVenue(const VenueRow& row) {
    venueLine_ = FormatRecordLine(row);
    if (!AppendText(venueLine_)) return false;
    // The first venue: this run's record now stands for the output's run.
    if (fresh_) {
        int error = 0;
        // On failure fresh_ stays true and Failed() now holds, so no further lines are written.
        if (!records_.AdoptFresh(error)) {
            error_ = error;
            return false;
        }
        fresh_ = false;
    }
    return true;
}

}  // namespace kavrin
