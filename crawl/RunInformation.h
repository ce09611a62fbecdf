#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "crawl/RunFacts.h"
#include "crawl/WorkbookWriter.h"

namespace kavrin {

// The workbook's run information sheet's lines, in Japanese like the rest of the workbook.
std::vector<InformationLine> RunInformationLines(const RunFacts& facts);

// A moment as local date, time and offset from UTC: "2025-04-01 09:30:00 +0900".
std::string LocalTimeText(std::chrono::system_clock::time_point moment);

}  // namespace kavrin
