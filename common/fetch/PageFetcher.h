#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "common/fetch/FetchLimits.h"
#include "common/fetch/FetchOutcome.h"
#include "common/fetch/ScratchPage.h"

namespace kavrin {

// Fetches pages into the scratch page, one GET at a time, for one run. One curl
// handle is kept across the fetches so that connections to the site stay open; nothing
// else carries over from one fetch to the next (no cookies, no cache).
//
// Not thread-safe: one worker uses it at a time.
class PageFetcher {
public:
    // terminate, when given, is the run's terminate flag: a fetch in progress gives up
    // within a fraction of a second once it is raised. It must outlive the fetcher.
    explicit PageFetcher(FetchLimits limits = {}, const std::atomic<bool>* terminate = nullptr);
    ~PageFetcher();
    PageFetcher(const PageFetcher&) = delete;
    PageFetcher& operator=(const PageFetcher&) = delete;

    // One GET of url; writes the body into the scratch page, unchanged except that within
    // each 1000-byte chunk of the body the bytes from its first NUL byte on are dropped.
    // The page is absent from the start, and present only once the response body starts (or
    // ends empty), so a fetch that fails before any body arrives leaves no page. A transfer
    // that breaks, stalls, runs out of time or is aborted mid-body keeps what arrived; a body
    // over the size cap leaves no page. url's bytes below 0x21, 0x7F and from 0x80 up are
    // sent as %XX; "#" and what follows are not sent.
    // Redirects are followed, at most 10 in a row, only while they stay on the site of url
    // (ClassifyRedirect: the same scheme, host and port, or http up to https of the same
    // host); any other target is not asked for and fails the fetch, not to be tried again.
    FetchOutcome DownloadToFile(const std::string& url, ScratchPage& page);

private:
    struct Handles;
    FetchLimits limits_;
    const std::atomic<bool>* terminate_;
    std::unique_ptr<Handles> handles_;
};

}  // namespace kavrin
