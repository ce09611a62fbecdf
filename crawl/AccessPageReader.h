#pragma once

#include <string>
#include <string_view>

#include "crawl/CrawlRun.h"

namespace kavrin {

// Reads a venue's access page into the venue record, setting only the fields whose labels
// the page carries; the venue page reader writes the row afterwards.
void ReadAccessPage(CrawlRun& run, const std::string& accessUrl);

// The field an access page label fills, or -1; letter case is ignored.
int AccessLabelToField(std::string_view label);

}  // namespace kavrin
