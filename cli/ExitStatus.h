#pragma once

namespace kavrin {

// kavrin-crawl's exit statuses: one contract for scripts (also in --help and the README).
enum ExitStatus : int {
    kExitRowsWritten = 0,         // complete, rows written
    kExitNothingFound = 1,        // complete, nothing found
    kExitUsage = 2,               // bad command line, nothing ticked, or no usable SiteRoot
    kExitOutputFile = 3,          // the output file could not be created or written
    kExitIncomplete = 4,          // pages not fetched or result lists unreadable; no row written
    kExitInternalError = 5,       // the crawl stopped on an unexpected failure
    kExitIncompleteWithRows = 6,  // as 4, but the rows that were read are written
    kExitInterrupted = 130,       // SIGINT, SIGTERM, SIGHUP or SIGQUIT
};

}  // namespace kavrin
