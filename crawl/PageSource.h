#pragma once

#include <string>

#include "common/fetch/FetchOutcome.h"
#include "common/text/PageLines.h"

namespace kavrin {

// Where the page readers get their pages: a fetch into the scratch page, then its
// read-back as raw lines. Tests hand pages over without HTTP.
class PageSource {
public:
    virtual ~PageSource() = default;

    // Fetches url (as built from SiteRoot and page text) into the scratch page.
    virtual FetchOutcome Download(const std::string& url) = 0;
    // The scratch page as raw lines; none when there is no page.
    virtual PageLines LoadLines() = 0;
    // Removes the scratch page at the end of a run.
    virtual void RemovePage() = 0;
};

}  // namespace kavrin
