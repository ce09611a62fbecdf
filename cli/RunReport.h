#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "crawl/CrawlHost.h"

namespace kavrin {

// kavrin-crawl's exit statuses.
enum ExitStatus : int {
    kExitRowsWritten = 0,
    kExitNothingFound = 1,
    kExitUsage = 2,            // bad command line, or nothing ticked
    kExitOutputFile = 3,       // the CSV file could not be created or written
    kExitSiteUnreachable = 4,  // pages failed and no row was written
    kExitInternalError = 5,    // the crawl stopped on an unexpected failure
    kExitInterrupted = 130,    // SIGINT, SIGTERM, SIGHUP or SIGQUIT
};

// Everything known about a finished run.
struct RunSummary {
    RunOutcome outcome;
    bool rowsWritten = false;   // the worker's FRowsWritten
    std::int64_t rowCount = 0;  // rows in the file, header not counted
    bool interrupted = false;   // a stop signal raised the terminate flag
    std::string siteRoot;
    std::string outputPath;
    std::chrono::steady_clock::duration elapsed{};
};

struct RunVerdict {
    int exitStatus = kExitRowsWritten;
    std::string error;  // printed even with --quiet; empty when the run succeeded
};

// The exit status and message of a run. A run that could not reach the site never passes
// for a search that found nothing, and a failure never passes for success.
RunVerdict JudgeRun(const RunSummary& summary);

// "123 rows written, 2 pages not fetched, 4.5 s, /path/file.csv"
std::string SummaryLine(const RunSummary& summary);

std::string FormatElapsed(std::chrono::steady_clock::duration elapsed);

}  // namespace kavrin
