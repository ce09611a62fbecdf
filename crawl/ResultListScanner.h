#pragma once

#include <cstdint>
#include "common/text/PageLines.h"
#include "crawl/CrawlRun.h"

namespace kavrin {

// One prefecture (counters.CurrentArea): fetches its result list, reads the announced
// venue count, then walks the entries, handing each venue page to the venue page reader
// and writing a short row for each venue listed only through the consultation counter.
void CrawlArea(CrawlRun& run);

// The venue count a result list announces: 0 when it has no count line, -1 when the
// count is not a number. Stops early, leaving 0, when the run is terminated.
std::int32_t ReadAnnouncedCount(CrawlRun& run, const PageLines& lines);

}  // namespace kavrin
