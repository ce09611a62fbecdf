#pragma once

#include <string>

#include "crawl/CrawlSettings.h"
#include "crawl/changes/RunComparison.h"
#include "crawl/record/RunRecorder.h"

namespace kavrin {

// kavrin-crawl's words for the run record and the comparison of runs.

// Why a run cannot be continued (--resume), or keeps no record.
std::string RecorderProblemText(const RecorderProblem& problem);

// What the comparison with the earlier run came to, for the summary; empty when there is
// nothing to tell (none was made, or there was nothing to compare with).
std::string ComparisonText(const ComparisonOutcome& comparison);

// "新規 12件、掲載終了 3件、変更 40件" in Japanese; the counts of the kinds that occur.
std::string ChangeCountsText(const ChangeCounts& counts);

// "{1} from the record, {2} fetched" for a continued run.
std::string ResumedRowsText(int fromRecord, int fetched);

// The command that continues a run of settings: the program, --resume and the options that
// make it the same run, each quoted for a POSIX shell where needed.
std::string ResumeCommand(const CrawlSettings& settings);

}  // namespace kavrin
