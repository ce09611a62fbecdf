#pragma once

#include <QString>

#include "crawl/changes/RunComparison.h"
#include "crawl/record/RunRecorder.h"

namespace kavrin {

// The run record and the comparison of runs in the window's words.

// Why a run keeps no record, or cannot continue the one it was to continue.
QString RecorderProblemText(const RecorderProblem& problem);

// What the comparison with the last run of the file came to, as lines for the end of the run:
// the counts ("新規 12件、掲載終了 3件、変更 40件", 未確認 when there are any) and where the
// changes are, that nothing changed, or why the runs were not compared. Empty when there is
// nothing to tell: no comparison was made, or no earlier run reached its end.
QString ComparisonText(const ComparisonOutcome& comparison);

}  // namespace kavrin
