#pragma once

#include "app/MainThreadSynchronizer.h"
#include "crawl/CrawlHost.h"

namespace kavrin {

// What the window shows of a run; called on the main thread only.
class RunDisplay {
public:
    virtual ~RunDisplay() = default;
    virtual void SetUpProgress(const CrawlCounters& counters) = 0;
    virtual void StepProgress(const CrawlCounters& counters) = 0;
    virtual void ShowStatusText(const CrawlCounters& counters) = 0;
    virtual void ReportEndOfRun(const RunOutcome& outcome) = 0;
};

// The host of one worker: it carries that run's flags and passes the run's calls to the
// window until it is detached. A detached link runs nothing more on the main thread, so a
// worker the window has given up on (an early end, or the program ending) can neither reach
// a later run nor the window, and joining it cannot deadlock.
class RunLink : public CrawlHost {
public:
    explicit RunLink(RunDisplay& display) : display_(display) {}

    void Synchronize(const std::function<void()>& call) override { synchronizer_.Run(call); }

    void SetUpProgress(const CrawlCounters& counters) override;
    void StepProgress(const CrawlCounters& counters) override;
    void ShowStatusText(const CrawlCounters& counters) override;
    void ReportEndOfRun(const RunOutcome& outcome) override;

    // Main thread only.
    void Detach();
    bool Attached() const { return !synchronizer_.IsClosed(); }

private:
    RunDisplay& display_;
    MainThreadSynchronizer synchronizer_;
};

}  // namespace kavrin
