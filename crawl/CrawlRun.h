#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "crawl/CrawlHost.h"
#include "crawl/CrawlSettings.h"
#include "crawl/OutputWriter.h"
#include "crawl/PageSource.h"
#include "crawl/RowWriter.h"
#include "crawl/VenueRecord.h"
#include "crawl/record/RecordedRun.h"

namespace kavrin {

// What the readers need of the worker thread they run on.
class WorkerControl {
public:
    virtual ~WorkerControl() = default;
    virtual bool Terminated() const = 0;
    virtual void Pause(std::chrono::milliseconds duration) = 0;
    virtual void Synchronize(const std::function<void()>& call) = 0;
};

// The state of one run that the driver, the scanner and the page readers share: the venue
// record, the open output file and the run's record, the crawl counters and the page source.
class CrawlRun {
public:
    // recorder: the run's record, none when it keeps none; its Earlier() is the run being
    // continued. changes: what each row is compared by, none when the run compares with
    // nothing.
    CrawlRun(WorkerControl& worker, CrawlHost& host, const CrawlSettings& settings,
             PageSource& pages, OutputWriter& output, RunRecorder* recorder = nullptr,
             ChangeFinder* changes = nullptr);

    // SiteRoot without a trailing "/", put in front of every path the crawl requests.
    const std::string SiteRoot;
    VenueFields VenueRecord;
    CrawlCounters counters;
    const CrawlSettings& settings;

    // Whether the run is to end: the user cancelled, or the output or the record cannot take
    // more rows (nothing further is fetched then).
    bool Terminated() const { return worker_.Terminated() || rows_.Failed(); }

    // Fetches url into the scratch page and reads it back as raw lines, pausing the run's
    // pause in between when asked (the page readers do, the result list does not). A url
    // that leaves SiteRoot's scheme, host or port (IsOnSite) is not fetched and gives no lines.
    // A failure that may pass is tried again up to settings.retries times, after a wait that
    // a cancel cuts short; only the last try counts. A fetch that failed or was stopped gives
    // no lines, whatever part of its body arrived.
    PageLines FetchPage(const std::string& url, bool pauseBeforeLoading);
    // Whether the last FetchPage ended in a failed page.
    bool LastFetchFailed() const { return lastFetchFailed_; }

    void SetUpProgress();
    void StepProgress();
    void ShowStatusText();

    // The list entry whose row the readers are about to make (and whose pages may fail).
    void BeginEntry(const ListEntry& entry, int occurrence);
    // Row writers, for the entry begun: a result list's short row as it is, a venue page's
    // row cleaned up. Only rows that reached the output are counted.
    void WriteListedRow();
    void WriteVenueRow();
    // A row the run being continued read, written as it was.
    void WriteRecordedRow(const VenueRow& row);

    // The run being continued, as recorded; none for a fresh run.
    const RecordedRun* Earlier() const { return recorder_ ? recorder_->Earlier() : nullptr; }
    // What the record learns of the current prefecture.
    void RecordList(const ListOutcome& list);
    void RecordAreaDone();

    // Notes a prefecture that was not read in full.
    void RecordIncompleteArea(IncompleteArea::Reason reason);
    const std::vector<IncompleteArea>& IncompleteAreas() const { return incompleteAreas_; }

    int FailedPages() const { return failedPages_; }
    // Why those pages failed, one entry per kind, most pages first.
    std::vector<PageFailureCount> PageFailures() const;
    int RowsWritten() const { return rowsWritten_; }
    // Rows taken from the record of the run being continued.
    int RowsFromRecord() const { return rowsFromRecord_; }

private:
    void WriteRow(RowKind kind);
    void RowWritten();
    FetchOutcome DownloadWithRetries(const std::string& url);
    void CountFailure(const FetchFailure& failure);

    WorkerControl& worker_;
    CrawlHost& host_;
    PageSource& pages_;
    RunRecorder* recorder_;
    RowWriter rows_;
    ListEntry entry_;
    int entryOccurrence_ = 0;
    bool entryPagesFailed_ = false;
    int failedPages_ = 0;
    std::vector<PageFailureCount> pageFailures_;  // in the order first seen
    bool lastFetchFailed_ = false;
    std::vector<IncompleteArea> incompleteAreas_;
    int rowsWritten_ = 0;
    int rowsFromRecord_ = 0;
};

// Drops the trailing "/" of a configured site address.
std::string NormalizeSiteRoot(std::string siteRoot);

}  // namespace kavrin
