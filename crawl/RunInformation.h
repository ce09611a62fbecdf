#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "crawl/Catalog.h"
#include "crawl/CrawlHost.h"
#include "crawl/WorkbookWriter.h"

namespace kavrin {

// What a run was, for the workbook's run information sheet: so that a workbook passed on
// says where its data came from and whether it is whole.
struct RunFacts {
    std::string siteRoot;
    std::chrono::system_clock::time_point started;
    std::chrono::system_clock::time_point ended;
    AreaSelection areaTicked{};
    CategorySelection categoryTicked{};
    RunOutcome outcome;
    std::string programVersion;
};

// The sheet's lines, in Japanese like the rest of the workbook.
std::vector<InformationLine> RunInformationLines(const RunFacts& facts);

// A moment as local date, time and offset from UTC: "2025-04-01 09:30:00 +0900".
std::string LocalTimeText(std::chrono::system_clock::time_point moment);

}  // namespace kavrin
