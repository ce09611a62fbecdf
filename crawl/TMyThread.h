#pragma once

#include <memory>

#include "crawl/CrawlHost.h"
#include "crawl/CrawlSettings.h"
#include "crawl/PageSource.h"
#include "crawl/RunFacts.h"
#include "crawl/TThread.h"
#include "crawl/record/RunRecorder.h"

namespace kavrin {

class CrawlRun;

// The worker of one run: turns a selection into a CSV file. Start it, read Outcome()
// after its ReportEndOfRun, and join it (WaitFor, or destroy it) from the host's thread.
class TMyThread : public TThread {
public:
    // Fetches over HTTP into a private scratch folder made for the run.
    TMyThread(CrawlHost& host, CrawlSettings settings);
    // Takes its pages from the given source (tests).
    TMyThread(CrawlHost& host, CrawlSettings settings, std::unique_ptr<PageSource> pages);
    // Keeps its record with recorder (a fresh or a continued run's) instead of starting one
    // in settings.recordsHome.
    TMyThread(CrawlHost& host, CrawlSettings settings, std::unique_ptr<PageSource> pages,
              std::unique_ptr<RunRecorder> recorder);
    ~TMyThread() override;

    // Complete once ReportEndOfRun has been called.
    const RunOutcome& Outcome() const { return outcome_; }

protected:
    void Execute() override;

private:
    class Control;
    void CrawlSelectedAreas();
    // What the run was so far, for an output that says so.
    RunFacts FactsOf(std::chrono::system_clock::time_point started) const;
    void StartRecord();
    void EndRecord(bool reachedEnd);
    // Whether the run did not read the prefecture's list in full.
    bool IsIncomplete(int area) const;

    CrawlHost& host_;
    const CrawlSettings settings_;
    std::unique_ptr<PageSource> pages_;
    std::unique_ptr<RunRecorder> recorder_;
    RunOutcome outcome_;
};

}  // namespace kavrin
