#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "cli/ExitStatus.h"
#include "crawl/CrawlHost.h"
#include "crawl/PartFileFailure.h"
#include "crawl/SettleOutput.h"

namespace kavrin {

// Everything known about a finished run.
struct RunSummary {
    RunOutcome outcome;
    bool rowsWritten = false;   // the worker's FRowsWritten
    std::int64_t rowCount = 0;  // rows in the file, header not counted
    bool interrupted = false;   // a stop signal raised the terminate flag
    std::string siteRoot;
    std::string outputPath;
    OutputFate fate = OutputFate::Replaced;
    std::string partPath;      // the part file, for PartKept
    std::string replaceError;  // why the part file could not replace the output
    std::chrono::steady_clock::duration elapsed{};
    // The command that continues the run, when it kept a record that a run can continue.
    std::string resumeCommand;
};

struct RunVerdict {
    int exitStatus = kExitRowsWritten;
    std::string error;  // printed even with --quiet; empty when the run succeeded
};

// The exit status and message of a run. A run that could not reach the site never passes
// for a search that found nothing, and a failure never passes for success.
RunVerdict JudgeRun(const RunSummary& summary);

// "123 rows written, 2 pages not fetched, 4.5 s, /path/file.csv", then what became of an
// earlier file and the prefectures that were not read in full.
std::string SummaryLine(const RunSummary& summary);

// "3 pages: HTTP 503; 1 page: larger than 16 MiB"; empty when none.
std::string PageFailuresText(const std::vector<PageFailureCount>& failures);

// "東京都 (list not fetched), 大阪府 (30 of 100 venues read)"; empty when none.
std::string IncompleteAreasText(const std::vector<IncompleteArea>& areas);

std::string FormatElapsed(std::chrono::steady_clock::duration elapsed);

// Why a run did not start: no part file beside the output, or an output that is not to be
// replaced.
std::string PartFileFailureText(const PartFileFailure& failure);
// Why the part file could not replace the output at the end of a run, for "cannot replace".
std::string ReplaceFailureText(const PartFileFailure& failure);
// Why a run did not start: no site address in the settings file or on the command line.
std::string NoSiteRootText(const std::string& settingsPath);

}  // namespace kavrin
