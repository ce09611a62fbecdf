#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/fetch/FetchOutcome.h"
#include "crawl/changes/RunComparison.h"
#include "crawl/record/RunRecorder.h"

namespace kavrin {

// The crawl counters the progress display reads. The worker writes them and hands them
// over only during a synchronized call, so no lock is needed.
struct CrawlCounters {
    std::int32_t AreaCount = 0;    // ticked prefectures of this run
    std::int32_t CurrentArea = 0;  // list index (0-46) of the prefecture being crawled
    std::int32_t TotalCount = 0;   // venue count announced by the current result page
    std::int32_t DoneCount = 0;    // entries handled so far in the current prefecture
    std::int32_t Retry = 0;        // the further try of a page now waited for, 0 when none
    std::int32_t Retries = 0;      // the run's most further tries per page
    std::int32_t RowsWritten = 0;  // rows the run has written so far, in every prefecture
};

// A prefecture whose venues the run could not all read.
struct IncompleteArea {
    enum class Reason {
        ListNotFetched,   // its result list could not be fetched
        CountUnreadable,  // the list's count line was missing or not a number
        Shortfall,        // the list ended before the announced count was reached
    };
    std::int32_t area = 0;  // list index 0-46
    Reason reason = Reason::ListNotFetched;
    std::int32_t announced = 0;  // TotalCount of the list
    std::int32_t read = 0;       // DoneCount when the list ended
};

// The pages of a run that failed in one way (FetchFailure::SameKind).
struct PageFailureCount {
    FetchFailure failure;  // as the first such page failed
    int pages = 0;
    // For RedirectOffSite: some of the pages led to other hosts than failure.host.
    bool otherHosts = false;
};

// What became of a run's record.
struct RecordOutcome {
    bool kept = false;     // the run kept a record
    bool resumed = false;  // it continued an earlier run's record
    // Why a fresh run kept none (the run went on without).
    std::optional<RecorderProblem> problem;
    int writeError = 0;        // a line could not be written (errno): the run was ended
    int rowsFromRecord = 0;    // rows the continued run had read, written from its record
    bool continuable = false;  // the record holds this run: a later --resume can take it on
    // The run is complete: once its rows are in place, its record is the one the next run
    // compares with (SettleOutput does so). A run that writes its output in place has done so.
    bool completeToKeep = false;
    std::filesystem::path recordsHome;  // where the record is, for completeToKeep
    std::string outputIdentity;
};

// How a run ended, beyond the rows it wrote.
struct RunOutcome {
    bool csvCreated = true;       // false: nothing was written and nothing fetched
    bool csvWriteFailed = false;  // a write or the close of the CSV file failed
    int failedPages = 0;          // pages that could not be fetched (transport or HTTP >= 400)
    // Why they could not be fetched: one entry per kind of failure, most pages first.
    std::vector<PageFailureCount> pageFailures;
    std::string unexpectedError;  // non-empty when the crawl stopped on an unexpected failure
    bool terminated = false;      // the run's terminate flag was raised before it ended
    int rowsWritten = 0;          // venue rows written to the CSV file
    // Prefectures not read in full, in crawl order; none for a run that was stopped early.
    std::vector<IncompleteArea> incompleteAreas;
    RecordOutcome record;
    ComparisonOutcome comparison;

    // Pages were lost or a prefecture was not read in full.
    bool Incomplete() const { return failedPages > 0 || !incompleteAreas.empty(); }
};

// The one interface between the crawl engine and whoever runs it (window or command line).
// The four progress calls are made by the worker through Synchronize, so they run on the
// host's main thread while the worker waits.
class CrawlHost {
public:
    virtual ~CrawlHost() = default;

    // Runs call on the host's main thread and returns once it has run. A host that is
    // shutting down may return without running it.
    virtual void Synchronize(const std::function<void()>& call) = 0;

    // Whether the host shows progress at all. One that does not (a quiet command line) is not
    // sent the three progress calls: each is a round trip to its main thread, made per venue.
    virtual bool ShowsProgress() const { return true; }
    virtual void SetUpProgress(const CrawlCounters& counters) = 0;
    virtual void StepProgress(const CrawlCounters& counters) = 0;
    virtual void ShowStatusText(const CrawlCounters& counters) = 0;
    // The last call of every run; FBusy is already false when it runs.
    virtual void ReportEndOfRun(const RunOutcome& outcome) = 0;

    // Shared with the worker without a lock.
    std::atomic<bool> FBusy{false};
    std::atomic<std::int32_t> FRowsWritten{0};
};

}  // namespace kavrin
