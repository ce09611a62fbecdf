#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

#include "cli/ProgressDisplay.h"
#include "cli/StopSignals.h"
#include "common/UniqueFd.h"
#include "crawl/CrawlHost.h"
#include "crawl/TThread.h"

namespace kavrin {

// The command line's side of a run. The worker's synchronized calls are handed to the main
// thread, which waits for them and for stop signals at once (ServeUntilEndOfRun), so the
// progress output and the outcome are touched by the main thread only.
class CommandLineHost : public CrawlHost {
public:
    explicit CommandLineHost(ProgressDisplay& display);  // throws std::system_error

    // Worker thread: blocks until the main thread has run call, or returns at once once the
    // host has stopped serving.
    void Synchronize(const std::function<void()>& call) override;

    bool ShowsProgress() const override { return display_.Shows(); }
    void SetUpProgress(const CrawlCounters& counters) override { display_.SetUp(counters); }
    void StepProgress(const CrawlCounters& counters) override { display_.Step(counters); }
    void ShowStatusText(const CrawlCounters& counters) override { display_.Status(counters); }
    void ReportEndOfRun(const RunOutcome& outcome) override { outcome_ = outcome; }

    // Main thread: serves the worker's calls until its end-of-run call, raising the worker's
    // terminate flag on a stop signal. Returns whether a stop signal arrived.
    bool ServeUntilEndOfRun(TThread& worker, StopSignals& signals);

    // The end-of-run report; empty when the worker ended without one.
    const std::optional<RunOutcome>& Outcome() const { return outcome_; }

private:
    void ServePendingCall();
    void StopServing();

    ProgressDisplay& display_;
    UniqueFd wake_;  // eventfd: a call is waiting

    std::mutex mutex_;
    std::condition_variable served_;
    const std::function<void()>* pending_ = nullptr;
    bool pendingDone_ = false;
    bool stopped_ = false;

    std::optional<RunOutcome> outcome_;
};

}  // namespace kavrin
