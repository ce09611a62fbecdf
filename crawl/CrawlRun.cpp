#include "crawl/CrawlRun.h"

#include "common/fetch/SiteUrl.h"

namespace kavrin {

std::string NormalizeSiteRoot(std::string siteRoot) {
    while (!siteRoot.empty() && siteRoot.back() == '/')
        siteRoot.pop_back();
    return siteRoot;
}

CrawlRun::CrawlRun(WorkerControl& worker, CrawlHost& host, const CrawlSettings& settings,
                   PageSource& pages, CsvWriter& csvFile)
    : SiteRoot(NormalizeSiteRoot(settings.siteRoot)),
      CsvFile(csvFile),
      settings(settings),
      worker_(worker),
      host_(host),
      pages_(pages) {}

PageLines CrawlRun::FetchPage(const std::string& url, bool pauseBeforeLoading) {
    // Once the CSV file has failed, nothing more is fetched.
    if (CsvFile.Failed()) return {};
    // Page text must not steer the crawler to another host or port: such an address is not
    // requested, counts as no failure and reads as no page.
    if (!IsOnSite(SiteRoot, url)) return {};
    if (pages_.Download(url).CountsAsFailure()) ++failedPages_;
    if (pauseBeforeLoading) worker_.Pause(settings.pause);
    return pages_.LoadLines();
}

void CrawlRun::SetUpProgress() {
    worker_.Synchronize([this] { host_.SetUpProgress(counters); });
}

void CrawlRun::StepProgress() {
    worker_.Synchronize([this] { host_.StepProgress(counters); });
}

void CrawlRun::ShowStatusText() {
    worker_.Synchronize([this] { host_.ShowStatusText(counters); });
}

void CrawlRun::WriteListedRow() {
    if (CsvFile.WriteRow(VenueRecord, RowKind::Listed)) RowWritten();
}

void CrawlRun::WriteVenueRow() {
    if (CsvFile.WriteRow(VenueRecord, RowKind::Venue)) RowWritten();
}

void CrawlRun::RowWritten() {
    ++rowsWritten_;
    host_.FRowsWritten.store(1);
}

}  // namespace kavrin
