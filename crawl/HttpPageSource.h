#pragma once

#include <atomic>
#include <string>

#include "common/fetch/FetchLimits.h"
#include "common/fetch/PageFetcher.h"
#include "common/fetch/ScratchDir.h"
#include "common/fetch/ScratchPage.h"
#include "crawl/PageSource.h"

namespace kavrin {

// The scratch page's file name inside the run's private folder.
inline constexpr std::string_view PageFileName = "tmp.dat";

// Pages over HTTP: each fetch goes into the scratch page file of a private folder made for
// the run, and is read back from there. The folder goes with the object.
class HttpPageSource : public PageSource {
public:
    HttpPageSource(const FetchLimits& limits, const std::atomic<bool>& terminate);

    FetchOutcome Download(const std::string& url) override;
    PageLines LoadLines() override;
    void RemovePage() override;

private:
    ScratchDir scratchDir_;
    ScratchPage page_;
    PageFetcher fetcher_;
};

}  // namespace kavrin
