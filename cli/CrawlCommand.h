#pragma once

#include <ostream>

#include "crawl/CrawlSettings.h"

namespace kavrin {

struct CommandMode {
    bool quiet = false;   // errors only
    bool resume = false;  // continue the output's unfinished or incomplete run
};

// Runs one crawl to its end with progress and messages on diagnostics, and returns the exit
// status (RunReport.h). Must be called before any other thread is started: it blocks the stop
// signals for the whole process.
int RunCrawlCommand(const CrawlSettings& settings, CommandMode mode, std::ostream& diagnostics);

}  // namespace kavrin
