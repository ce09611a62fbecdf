#include "crawl/TMyThread.h"

#include <exception>
#include <vector>

#include "crawl/CrawlRun.h"
#include "crawl/CsvWriter.h"
#include "crawl/HttpPageSource.h"
#include "crawl/ResultListScanner.h"
#include "crawl/VenueRecord.h"

namespace kavrin {

namespace {

std::vector<std::int32_t> TickedAreas(const AreaSelection& areaTicked) {
    std::vector<std::int32_t> ticked;
    for (std::size_t index = 0; index < areaTicked.size(); ++index) {
        if (areaTicked[index]) ticked.push_back(static_cast<std::int32_t>(index));
    }
    return ticked;
}

}  // namespace

// The worker as the readers see it.
class TMyThread::Control : public WorkerControl {
public:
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
    : TThread([&host](const std::function<void()>& call) { host.Synchronize(call); }),
      host_(host),
      settings_(std::move(settings)),
      pages_(std::move(pages)) {}

TMyThread::~TMyThread() {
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
    outcome_.terminated = Terminated();
    Terminate();
    // FBusy drops inside the end-of-run call so that no cancel click falls in between.
    Synchronize([this] {
        host_.FBusy.store(false);
        host_.ReportEndOfRun(outcome_);
    });
}

void TMyThread::CrawlSelectedAreas() {
    CsvWriter csvFile(settings_.outputPath, settings_.encoding);
    if (!csvFile.IsOpen()) {
        outcome_.csvCreated = false;
        return;
    }
    csvFile.WriteHeader();
    if (!pages_) pages_ = std::make_unique<HttpPageSource>(settings_.fetchLimits, TerminateFlag());

    Control control(*this);
    CrawlRun run(control, host_, settings_, *pages_, csvFile);
    const std::vector<std::int32_t> ticked = TickedAreas(settings_.areaTicked);
    if (!ticked.empty()) {
        run.counters.AreaCount = static_cast<std::int32_t>(ticked.size());
        run.SetUpProgress();
        for (const std::int32_t area : ticked) {
            run.counters.CurrentArea = area;
            run.StepProgress();
            CrawlArea(run);
            if (run.Terminated()) break;
        }
    }
    outcome_.failedPages = run.FailedPages();
    outcome_.pageFailures = run.PageFailures();
    outcome_.rowsWritten = run.RowsWritten();
    outcome_.incompleteAreas = run.IncompleteAreas();
    if (!csvFile.Close()) outcome_.csvWriteFailed = true;
}

}  // namespace kavrin
