#include "crawl/CrawlRun.h"

#include <algorithm>

#include "common/fetch/SiteUrl.h"
#include "crawl/RetryWait.h"

namespace kavrin {

std::string NormalizeSiteRoot(std::string siteRoot) {
    while (!siteRoot.empty() && siteRoot.back() == '/')
        siteRoot.pop_back();
    return siteRoot;
}

CrawlRun::CrawlRun(WorkerControl& worker, CrawlHost& host, const CrawlSettings& settings,
                   PageSource& pages, OutputWriter& output, RunRecorder* recorder,
                   ChangeFinder* changes)
    : SiteRoot(NormalizeSiteRoot(settings.siteRoot)),
      settings(settings),
      worker_(worker),
      host_(host),
      pages_(pages),
      recorder_(recorder),
      rows_(output, recorder, changes) {}

PageLines CrawlRun::FetchPage(const std::string& url, bool pauseBeforeLoading) {
    lastFetchFailed_ = false;
    // Once the output or the record has failed, nothing more is fetched.
    if (rows_.Failed()) return {};
    // Page text must not steer the crawler to another host or port: such an address is not
    // requested, counts as no failure and reads as no page.
    if (!IsOnSite(SiteRoot, url)) return {};
    const FetchOutcome outcome = DownloadWithRetries(url);
    lastFetchFailed_ = outcome.CountsAsFailure();
    if (lastFetchFailed_) {
        CountFailure(outcome.failure);
        entryPagesFailed_ = true;
    }
    if (pauseBeforeLoading) worker_.Pause(settings.pause);
    // A page that failed is no page, whatever part of it arrived and whatever its body says:
    // an error page's heading is no venue's name, and half a page is not the venue's details.
    // A stopped fetch is no page either.
    if (outcome.status != FetchStatus::Ok) return {};
    return pages_.LoadLines();
}

FetchOutcome CrawlRun::DownloadWithRetries(const std::string& url) {
    FetchOutcome outcome = pages_.Download(url);
    for (int retry = 1; retry <= settings.retries && outcome.mayPassOnRetry; ++retry) {
        if (!Terminated()) {
            counters.Retry = retry;
            counters.Retries = settings.retries;
            ShowStatusText();
            worker_.Pause(RetryWait(retry, settings.pause, outcome.retryAfter, settings.retryUnit));
        }
        // A stop before the page's last try leaves it stopped, not failed: the site was not
        // given all its tries.
        if (Terminated()) {
            outcome = FetchOutcome(FetchStatus::Aborted, outcome.httpStatus, "stopped by the user");
            break;
        }
        outcome = pages_.Download(url);
    }
    if (counters.Retry != 0) {
        counters.Retry = 0;
        ShowStatusText();
    }
    return outcome;
}

void CrawlRun::CountFailure(const FetchFailure& failure) {
    ++failedPages_;
    const auto same =
        std::find_if(pageFailures_.begin(), pageFailures_.end(),
                     [&](const auto& count) { return count.failure.SameKind(failure); });
    if (same == pageFailures_.end()) {
        pageFailures_.push_back({failure, 1, false});
        return;
    }
    ++same->pages;
    // One host is named; a site that sends its pages to many is not listed host by host.
    if (same->failure.host != failure.host) same->otherHosts = true;
}

std::vector<PageFailureCount> CrawlRun::PageFailures() const {
    std::vector<PageFailureCount> byCount = pageFailures_;
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const auto& a, const auto& b) { return a.pages > b.pages; });
    return byCount;
}

void CrawlRun::RecordIncompleteArea(IncompleteArea::Reason reason) {
    incompleteAreas_.push_back(
        {counters.CurrentArea, reason, counters.TotalCount, counters.DoneCount});
}

void CrawlRun::SetUpProgress() {
    if (!host_.ShowsProgress()) return;
    worker_.Synchronize([this] { host_.SetUpProgress(counters); });
}

void CrawlRun::StepProgress() {
    if (!host_.ShowsProgress()) return;
    worker_.Synchronize([this] { host_.StepProgress(counters); });
}

void CrawlRun::ShowStatusText() {
    if (!host_.ShowsProgress()) return;
    worker_.Synchronize([this] { host_.ShowStatusText(counters); });
}

void CrawlRun::BeginEntry(const ListEntry& entry, int occurrence) {
    entry_ = entry;
    entryOccurrence_ = occurrence;
    entryPagesFailed_ = false;
}

void CrawlRun::WriteListedRow() {
    WriteRow(RowKind::Listed);
}

void CrawlRun::WriteVenueRow() {
    WriteRow(RowKind::Venue);
}

void CrawlRun::WriteRow(RowKind kind) {
    const VenueRow row{counters.CurrentArea, entry_.code, entryOccurrence_, kind,
                       entryPagesFailed_,    VenueRecord};
    if (rows_.Write(row)) RowWritten();
}

void CrawlRun::WriteRecordedRow(const VenueRow& row) {
    if (!rows_.WriteRecorded(row)) return;
    ++rowsFromRecord_;
    RowWritten();
}

void CrawlRun::RecordList(const ListOutcome& list) {
    if (recorder_) recorder_->RecordList(list);
}

void CrawlRun::RecordAreaDone() {
    if (recorder_) recorder_->RecordAreaDone(counters.CurrentArea);
}

void CrawlRun::RowWritten() {
    counters.RowsWritten = ++rowsWritten_;
    host_.FRowsWritten.store(1);
}

}  // namespace kavrin
