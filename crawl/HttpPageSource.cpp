#include "crawl/HttpPageSource.h"

#include <cstdio>

#include "common/text/PageLines.h"

namespace kavrin {

HttpPageSource::HttpPageSource(const FetchLimits& limits, const std::atomic<bool>& terminate)
    : pagePath_(scratchDir_.FilePath(PageFileName)), fetcher_(limits, &terminate) {}

FetchOutcome HttpPageSource::Download(const std::string& url) {
    return fetcher_.DownloadToFile(url, pagePath_);
}

PageLines HttpPageSource::LoadLines() {
    return LoadPageLines(pagePath_);
}

void HttpPageSource::RemovePage() {
    std::remove(pagePath_.c_str());
}

}  // namespace kavrin
