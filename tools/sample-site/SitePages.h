#pragma once

// The markup of the sample site's pages, in the shape the crawl's page readers recognise
// (count line, list entries, name heading, labelled details, access table), wrapped in a
// few hundred lines of ordinary site furniture.

#include <string>

#include "tools/sample-site/SiteData.h"

namespace kavrin::sample {

// The result list of one prefecture with every venue that passes filter, on one page.
std::string ResultListPage(const SiteOptions& options, int prefecture,
                           const CategoryFilter& filter);
std::string VenuePage(const Venue& venue);
std::string AccessPage(const Venue& venue);
// An HTML page for an error status (404, 500, ...).
std::string ErrorPage(int status);

}  // namespace kavrin::sample
