#pragma once

#include <string>
#include <string_view>

#include "crawl/CrawlRun.h"

namespace kavrin {

// Reads one venue's page (path: "/<segment>/<code>/") and its access page into a fresh
// venue record and writes the venue's row. A venue the run's stop cuts short is not written.
void ReadVenuePage(CrawlRun& run, const std::string& venuePath);

// A venue's code: its path (or link) without "wedding" in any case and without "/", trimmed.
std::string VenueCode(std::string_view link);

// The field a venue page label fills, or -1. Letter case is ignored; the label is taken
// exactly as given, blanks included.
int VenueLabelToField(std::string_view label);

}  // namespace kavrin
