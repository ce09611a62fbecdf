/*
 * Runs one crawl on a worker thread and gathers what became of it in outcome_, which the host
 * reads after ReportEndOfRun. Execute wraps CrawlSelectedAreas, turns any escaping exception into
 * unexpectedError, releases the page source and reports the end on the host's thread.
 * CrawlSelectedAreas opens the output, starts the record, walks the ticked prefectures through a
 * CrawlRun, copies its counts into outcome_, compares with the earlier run, closes the output and
 * only then ends the record. CrawlRun sees the thread only through the Control adapter.
 */
#include "crawl/TMyThread.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "crawl/CrawlRun.h"
#include "crawl/HttpPageSource.h"
#include "crawl/OutputWriter.h"
#include "crawl/ResultListScanner.h"
#include "crawl/VenueRecord.h"
#include "crawl/changes/RunComparison.h"
#include "crawl/record/RecordFolder.h"

namespace kavrin {

namespace {

// List indexes of the ticked prefectures in ascending order, the order the crawl visits them.
std::vector<std::int32_t> TickedAreas(const AreaSelection& areaTicked) {
    std::vector<std::int32_t> ticked;
    for (std::size_t index = 0; index < areaTicked.size(); ++index) {
        if (areaTicked[index]) ticked.push_back(static_cast<std::int32_t>(index));
    }
    return ticked;
}

}  // namespace

RunFacts TMyThread::FactsOf(std::chrono::system_clock::time_point started) const {
    RunFacts facts;
    facts.siteRoot = NormalizeSiteRoot(settings_.siteRoot);
    facts.started = started;
    facts.ended = std::chrono::system_clock::now();
    facts.areaTicked = settings_.areaTicked;
    facts.categoryTicked = settings_.categoryTicked;
    facts.outcome = outcome_;
    // outcome_.terminated is set only after Execute's crawl returns, so the flag is read here
    // directly.
    facts.outcome.terminated = Terminated();
    facts.programVersion = KAVRIN_VERSION;
    return facts;
}

// The worker as the readers see it.
class TMyThread::Control : public WorkerControl {
public:
    // Hands CrawlRun the thread's Terminated and its protected Pause and Synchronize.
    explicit Control(TMyThread& thread) : thread_(thread) {}
    bool Terminated() const override { return thread_.Terminated(); }
    void Pause(std::chrono::milliseconds duration) override { thread_.Pause(duration); }
    void Synchronize(const std::function<void()>& call) override { thread_.Synchronize(call); }

private:
    TMyThread& thread_;
};

TMyThread::TMyThread(CrawlHost& host, CrawlSettings settings)
    : TMyThread(host, std::move(settings), nullptr) {}

TMyThread::TMyThread(CrawlHost& host, CrawlSettings settings, std::unique_ptr<PageSource> pages)
    : TMyThread(host, std::move(settings), std::move(pages), nullptr) {}

// The synchronizer captures host by reference, so the host must outlive the thread.
TMyThread::TMyThread(CrawlHost& host, CrawlSettings settings, std::unique_ptr<PageSource> pages,
                     std::unique_ptr<RunRecorder> recorder)
    : TThread([&host](const std::function<void()>& call) { host.Synchronize(call); }),
      host_(host),
      settings_(std::move(settings)),
      pages_(std::move(pages)),
      recorder_(std::move(recorder)) {}

TMyThread::~TMyThread() {
    // Joins before TThread's destructor, whose assertion requires the thread to be no longer
    // joinable.
    WaitFor();
}

void TMyThread::Execute() {
    host_.FBusy.store(true);
    host_.FRowsWritten.store(0);
    try {
        CrawlSelectedAreas();
    } catch (const std::exception& failure) {
        outcome_.unexpectedError = failure.what();
    } catch (...) {
        outcome_.unexpectedError = "unknown failure";
    }
    if (pages_) pages_->RemovePage();
    pages_.reset();  // the run's scratch folder goes with it
    // Read before this thread's own Terminate, so only a stop asked from outside marks the run as
    // terminated; in the other order every run would read as stopped.
    outcome_.terminated = Terminated();
    Terminate();
    // FBusy drops inside the end-of-run call so that no cancel click falls in between.
    Synchronize([this] {
        host_.FBusy.store(false);
        host_.ReportEndOfRun(outcome_);
    });
}

void TMyThread::StartRecord() {
    // A recorder passed in is used as is; with no records home the run goes without a record. A
    // failed start stores its problem and the run goes on unrecorded.
    if (!recorder_ && !settings_.recordsHome.empty()) {
        RecorderProblem problem;
        auto recorder =
            RunRecorder::StartFresh(settings_.recordsHome, RecordedSettingsOf(settings_), problem);
        if (recorder) {
            recorder_ = std::make_unique<RunRecorder>(std::move(*recorder));
        } else {
            outcome_.record.problem = problem;
        }
    }
    outcome_.record.kept = recorder_ != nullptr;
    outcome_.record.resumed = recorder_ && recorder_->Earlier() != nullptr;
}

// A run that reached its end says so in its record; a complete run's record then becomes the
// one the next run compares with, once its rows are in place.
void TMyThread::EndRecord(bool reachedEnd) {
    if (!recorder_) return;
    const bool complete = !outcome_.Incomplete();
    // RecordEnd is called only when the run reached its end with rows and an unbroken file;
    // complete is tested after it, so a short run still records its end but never becomes the last
    // record.
    if (reachedEnd && outcome_.rowsWritten > 0 && !outcome_.csvWriteFailed &&
        recorder_->RecordEnd(complete) && complete) {
        // Written in place, the rows are where they belong already; a part file's are not yet.
        int error = 0;
        if (settings_.finalOutputPath.empty()) {
            recorder_->Records().KeepCurrentAsLast(error);
        } else {
            // completeToKeep hands the keeping to SettleOutput, with the records home and output
            // identity it needs.
            outcome_.record.completeToKeep = true;
            outcome_.record.recordsHome = settings_.recordsHome;
            outcome_.record.outputIdentity = recorder_->Records().Output();
        }
    }
    outcome_.record.writeError = recorder_->Error();
    outcome_.record.continuable = recorder_->HoldsRun();
    recorder_.reset();  // a fresh record that never got a venue goes with it
}

void TMyThread::CrawlSelectedAreas() {
    const auto started = std::chrono::system_clock::now();
    const std::unique_ptr<OutputWriter> output = MakeOutputWriter(settings_);
    // An output that failed to open ends the run before any page source, record or comparison is
    // made.
    if (!output->IsOpen()) {
        outcome_.csvCreated = false;
        return;
    }
    output->WriteHeader();
    // The HTTP source shares the terminate flag so its fetches can see a stop.
    if (!pages_) pages_ = std::make_unique<HttpPageSource>(settings_.fetchLimits, TerminateFlag());
    StartRecord();
    RunComparison comparison(settings_.compare, RecordedSettingsOf(settings_), recorder_.get(),
                             ValueFormOf(settings_.format, settings_.encoding));

    Control control(*this);
    CrawlRun run(control, host_, settings_, *pages_, *output, recorder_.get(), comparison.Finder());
    const std::vector<std::int32_t> ticked = TickedAreas(settings_.areaTicked);
    if (!ticked.empty()) {
        run.counters.AreaCount = static_cast<std::int32_t>(ticked.size());
        run.SetUpProgress();
        for (const std::int32_t area : ticked) {
            run.counters.CurrentArea = area;
            run.StepProgress();
            CrawlArea(run);
            // A stop ends the loop after the current prefecture, leaving the rest unread.
            if (run.Terminated()) break;
        }
    }
    const bool reachedEnd = !run.Terminated();
    outcome_.failedPages = run.FailedPages();
    outcome_.pageFailures = run.PageFailures();
    outcome_.rowsWritten = run.RowsWritten();
    outcome_.record.rowsFromRecord = run.RowsFromRecord();
    outcome_.incompleteAreas = run.IncompleteAreas();
    // Compared once the run has reached its end with rows, before the output is closed: a
    // workbook holds the changes itself.
    if (reachedEnd && outcome_.rowsWritten > 0) {
        // Only prefectures read in full take part in the comparison.
        comparison.Finish([this](int area) { return !IsIncomplete(area); }, *output);
        outcome_.comparison = comparison.Outcome();
    }
    // DescribeRun comes before Close so the run's facts go into the file.
    output->DescribeRun(FactsOf(started));
    if (!output->Close()) outcome_.csvWriteFailed = true;
    // A failed write drops any comparison result; otherwise an output that cannot hold changes
    // gets them written beside the final output path.
    if (outcome_.csvWriteFailed) {
        outcome_.comparison = {};
    } else if (outcome_.rowsWritten > 0 && !output->HoldsChanges()) {
        comparison.PutBeside(OutputIdentity(FinalOutputPath(settings_)), settings_.encoding);
        outcome_.comparison = comparison.Outcome();
    }
    // Last, so that it knows whether Close failed.
    EndRecord(reachedEnd);
}

bool TMyThread::IsIncomplete(int area) const {
    return std::ranges::any_of(outcome_.incompleteAreas,
                               [area](const IncompleteArea& a) { return a.area == area; });
}

}  // namespace kavrin
