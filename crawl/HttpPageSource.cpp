/*
 * Ties a PageFetcher to one scratch page file: Download writes each url's body there, LoadLines
 * reads it back (no lines when no page is present), and RemovePage deletes it.
 */
#include "crawl/HttpPageSource.h"

#include "common/text/PageLines.h"

namespace kavrin {

HttpPageSource::HttpPageSource(const FetchLimits& limits, const std::atomic<bool>& terminate)
    : page_(scratchDir_.FilePath(PageFileName)), fetcher_(limits, &terminate) {}

FetchOutcome HttpPageSource::Download(const std::string& url) {
    return fetcher_.DownloadToFile(url, page_);
}

PageLines HttpPageSource::LoadLines() {
    return page_.Present() ? PageLines(page_.Bytes()) : PageLines();
}

void HttpPageSource::RemovePage() {
    page_.Remove();
}

}  // namespace kavrin
