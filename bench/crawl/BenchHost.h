#pragma once

#include <functional>
#include <mutex>

#include "crawl/CrawlHost.h"

namespace kavrin::bench {

// A host with no window: synchronized calls run at once on the worker, progress is
// dropped, and the run's outcome is kept for checking.
class QuietHost : public CrawlHost {
public:
    void Synchronize(const std::function<void()>& call) override {
        const std::lock_guard lock(mutex_);
        call();
    }
    void SetUpProgress(const CrawlCounters&) override {}
    void StepProgress(const CrawlCounters&) override {}
    void ShowStatusText(const CrawlCounters&) override {}
    void ReportEndOfRun(const RunOutcome& runOutcome) override { outcome = runOutcome; }

    RunOutcome outcome;

private:
    std::mutex mutex_;
};

// Whether a run ended as a clean, complete one.
inline bool RanCleanly(const RunOutcome& outcome) {
    return outcome.csvCreated && !outcome.csvWriteFailed && outcome.failedPages == 0 &&
           outcome.unexpectedError.empty() && !outcome.terminated;
}

}  // namespace kavrin::bench
