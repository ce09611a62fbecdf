#pragma once

#include <chrono>
#include <string>

#include "crawl/Catalog.h"
#include "crawl/CrawlHost.h"

namespace kavrin {

// What a run was, for a workbook passed on to say where its data came from and whether it is
// whole.
struct RunFacts {
    std::string siteRoot;
    std::chrono::system_clock::time_point started;
    std::chrono::system_clock::time_point ended;
    AreaSelection areaTicked{};
    CategorySelection categoryTicked{};
    RunOutcome outcome;
    std::string programVersion;
};

}  // namespace kavrin
